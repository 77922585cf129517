#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

class VelkCLAF_CrossFreqLabel : public VelkCLAF_Base
{
public:
    VelkCLAF_CrossFreqLabel() = default;
};
