#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 23, "M-Tap Delay" (pass-through until its DSP is in place).
class VelkMTapDelayProcessor : public PlaceholderEffect
{
};
