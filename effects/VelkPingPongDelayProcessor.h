#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 3, "PingPong" (pass-through until its DSP is in place).
class VelkPingPongDelayProcessor : public PlaceholderEffect
{
};
