#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The snapshot copy button: the top bar's flat fill and its text in "Robot Bold".
class VelkCLAF_CompareCopyPasteButton : public VelkCLAF_Base
{
public:
    VelkCLAF_CompareCopyPasteButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
