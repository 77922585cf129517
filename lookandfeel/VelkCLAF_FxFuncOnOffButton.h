#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The effect slot's fourth function toggle: its text picks a caption, "pingpong" shows ON/OFF and
// "mtap" shows "Sprd"; any other text shows none.
class VelkCLAF_FxFuncOnOffButton : public VelkCLAF_Base
{
public:
    VelkCLAF_FxFuncOnOffButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
