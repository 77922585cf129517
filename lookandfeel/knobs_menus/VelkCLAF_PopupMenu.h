#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_PopupMenu : public VelkCLAF_Base
{
public:
    VelkCLAF_PopupMenu() = default;
};
