#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 1, "Delay" (pass-through until its DSP is in place).
class VelkSimpleDelayProcessor : public PlaceholderEffect
{
};
