#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 13, "Freq Shifter" (pass-through until its DSP is in place).
class VelkFreqShifterProcessor : public PlaceholderEffect
{
};
