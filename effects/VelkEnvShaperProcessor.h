#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 19, "EnvShaper" (pass-through until its DSP is in place).
class VelkEnvShaperProcessor : public PlaceholderEffect
{
};
