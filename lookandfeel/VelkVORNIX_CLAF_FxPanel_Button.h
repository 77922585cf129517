#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkVORNIX_CLAF_FxPanel_Button : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_FxPanel_Button() = default;
};
