#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkVORNIX_CLAF_Main : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_Main() = default;
};
