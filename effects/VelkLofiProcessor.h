#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 16, "Lofi" (pass-through until its DSP is in place).
class VelkLofiProcessor : public PlaceholderEffect
{
};
