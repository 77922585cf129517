#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The preset name over the top bar's preset button: text only, centred, so the button shows
// around the letters.
class VelkCLAF_PresetNameLabel : public VelkCLAF_Base
{
public:
    VelkCLAF_PresetNameLabel() = default;
    ~VelkCLAF_PresetNameLabel() override = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCLAF_PresetNameLabel)
};
