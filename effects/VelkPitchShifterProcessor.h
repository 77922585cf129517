#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 14, "Pitch Shifter" (pass-through until its DSP is in place).
class VelkPitchShifterProcessor : public PlaceholderEffect
{
};
