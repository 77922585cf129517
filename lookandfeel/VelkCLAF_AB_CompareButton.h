#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The A/B compare toggle: a left half lettered "A" and a right half lettered "B"; the half of the
// active snapshot (A while the toggle is off) is lit in the on colours. Fills brighten on hover.
class VelkCLAF_AB_CompareButton : public VelkCLAF_Base
{
public:
    VelkCLAF_AB_CompareButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
