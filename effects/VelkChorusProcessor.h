#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 5, "Chorus" (pass-through until its DSP is in place).
class VelkChorusProcessor : public PlaceholderEffect
{
};
