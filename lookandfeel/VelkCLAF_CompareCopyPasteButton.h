#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_CompareCopyPasteButton : public VelkCLAF_Base
{
public:
    VelkCLAF_CompareCopyPasteButton() = default;
};
