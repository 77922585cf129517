#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 21, "HPLP" (pass-through until its DSP is in place).
class OnePoleFilterProcessor : public PlaceholderEffect
{
};
