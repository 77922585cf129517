#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 8, "Comb Filter" (pass-through until its DSP is in place).
class VelkCombProcessor : public PlaceholderEffect
{
};
