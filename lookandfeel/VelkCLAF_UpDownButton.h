#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_UpDownButton : public VelkCLAF_Base
{
public:
    VelkCLAF_UpDownButton() = default;
};
