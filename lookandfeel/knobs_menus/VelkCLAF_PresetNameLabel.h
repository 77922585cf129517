#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_PresetNameLabel : public VelkCLAF_Base
{
public:
    VelkCLAF_PresetNameLabel() = default;
};
