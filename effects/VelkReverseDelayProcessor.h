#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 22, "Reverse Delay" (pass-through until its DSP is in place).
class VelkReverseDelayProcessor : public PlaceholderEffect
{
};
