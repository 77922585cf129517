#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The two crossover knobs: a fixed grey track and a pointer bar, nothing else. Colours are fixed,
// so colours set on the sliders change nothing.
class VelkCLAF_CrossFreqKnob : public VelkCLAF_Base
{
public:
    VelkCLAF_CrossFreqKnob() = default;
    ~VelkCLAF_CrossFreqKnob() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCLAF_CrossFreqKnob)
};
