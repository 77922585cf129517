#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 2, "EnvDelay" (pass-through until its DSP is in place).
class VelkEnvDelayProcessor : public PlaceholderEffect
{
};
