#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 9, "Tremolo/Pan" (pass-through until its DSP is in place).
class VelkTremoloPanProcessor : public PlaceholderEffect
{
};
