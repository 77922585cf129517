#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 12, "Formant" (pass-through until its DSP is in place).
class VelkVowelProcessor : public PlaceholderEffect
{
};
