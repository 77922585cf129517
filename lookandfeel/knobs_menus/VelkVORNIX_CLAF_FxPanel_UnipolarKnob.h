#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkVORNIX_CLAF_FxPanel_UnipolarKnob : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_FxPanel_UnipolarKnob() = default;
};
