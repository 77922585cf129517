#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 6, "Flanger" (pass-through until its DSP is in place).
class VelkFlangerProcessor : public PlaceholderEffect
{
};
