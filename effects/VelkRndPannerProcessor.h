#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 10, "Random Pan" (pass-through until its DSP is in place).
class VelkRndPannerProcessor : public PlaceholderEffect
{
};
