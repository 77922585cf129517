#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 20, "Gate" (pass-through until its DSP is in place).
class VelkGateProcessor : public PlaceholderEffect
{
};
