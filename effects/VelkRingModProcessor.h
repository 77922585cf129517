#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 11, "RingMod" (pass-through until its DSP is in place).
class VelkRingModProcessor : public PlaceholderEffect
{
};
