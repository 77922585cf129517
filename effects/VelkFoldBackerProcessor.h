#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 15, "Clipper" (pass-through until its DSP is in place).
class VelkFoldBackerProcessor : public PlaceholderEffect
{
};
