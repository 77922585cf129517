#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 18, "Compressor" (pass-through until its DSP is in place).
class VelkCompressorProcessor : public PlaceholderEffect
{
};
