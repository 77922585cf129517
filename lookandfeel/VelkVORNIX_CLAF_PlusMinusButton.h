#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkVORNIX_CLAF_PlusMinusButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_PlusMinusButton() = default;
};
