#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkVORNIX_FxPanel_OnOffButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_FxPanel_OnOffButton() = default;
};
