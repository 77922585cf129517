#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_FxFuncOnOffButton : public VelkCLAF_Base
{
public:
    VelkCLAF_FxFuncOnOffButton() = default;
};
