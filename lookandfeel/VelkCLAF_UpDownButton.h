#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The slot-order buttons, told apart by component name ("Up", "Down"): a bare triangle in the
// button colour, with a dark frame while hovered; nothing else is painted.
class VelkCLAF_UpDownButton : public VelkCLAF_Base
{
public:
    VelkCLAF_UpDownButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
