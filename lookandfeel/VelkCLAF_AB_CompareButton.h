#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_AB_CompareButton : public VelkCLAF_Base
{
public:
    VelkCLAF_AB_CompareButton() = default;
};
