#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 4, "Reverb" (pass-through until its DSP is in place).
class VelkReverbProcessor : public PlaceholderEffect
{
};
