#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkVORNIX_CLAF_MenuButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_MenuButton() = default;
};
