#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The master lock toggle: a closed (on) or open (off) padlock at the button's left edge in the
// toggle's fill colour, outlined while the pointer is over it; no background, no text.
class VelkCLAF_LockButton : public VelkCLAF_Base
{
public:
    VelkCLAF_LockButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
