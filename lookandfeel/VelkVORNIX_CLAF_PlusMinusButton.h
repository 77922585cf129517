#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// A two-state switch shown as "+" (toggle off) beside "-" (toggle on) on a near-black ground, the
// selected half framed in the button's on colour. Hover and press change nothing.
class VelkVORNIX_CLAF_PlusMinusButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_PlusMinusButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
