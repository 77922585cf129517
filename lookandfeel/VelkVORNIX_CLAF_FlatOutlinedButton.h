#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkVORNIX_CLAF_FlatOutlinedButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_FlatOutlinedButton() = default;
};
