#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_LockButton : public VelkCLAF_Base
{
public:
    VelkCLAF_LockButton() = default;
};
