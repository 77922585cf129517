#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The crossover readouts: a dark rounded box with the split frequency in hertz. The label's text
// Value holds the knob's value (0..1); the frequency comes from the crossover's own mapping, so the
// readout shows where the bands are really split.
class VelkCLAF_CrossFreqLabel : public VelkCLAF_Base
{
public:
    VelkCLAF_CrossFreqLabel() = default;
    ~VelkCLAF_CrossFreqLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    // "low/mid" and "mid/high" readouts show the frequency truncated to 0.1 Hz ("254.9Hz",
    // "1300Hz"); any other label name shows nothing.
    static juce::String readoutText (const juce::String& labelName, double knobValue);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCLAF_CrossFreqLabel)
};
