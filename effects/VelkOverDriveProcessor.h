#pragma once

#include "effects/PlaceholderEffect.h"

// Effect type 17, "OverDrive" (pass-through until its DSP is in place).
class VelkOverDriveProcessor : public PlaceholderEffect
{
};
