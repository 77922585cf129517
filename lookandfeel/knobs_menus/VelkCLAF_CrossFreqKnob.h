#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_CrossFreqKnob : public VelkCLAF_Base
{
public:
    VelkCLAF_CrossFreqKnob() = default;
};
