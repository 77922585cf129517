#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_ArrowButton : public VelkCLAF_Base
{
public:
    VelkCLAF_ArrowButton() = default;
};
