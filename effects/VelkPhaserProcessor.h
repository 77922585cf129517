#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 7, "Phaser" (pass-through until its DSP is in place).
class VelkPhaserProcessor : public PlaceholderEffect
{
};
