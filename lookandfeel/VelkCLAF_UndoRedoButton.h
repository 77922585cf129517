#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_UndoRedoButton : public VelkCLAF_Base
{
public:
    VelkCLAF_UndoRedoButton() = default;
};
