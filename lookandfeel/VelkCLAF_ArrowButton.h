#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The effect slot's previous/next arrows: a filled, outlined box with a triangle pointing left for
// the text "<" and right for ">"; the text itself never shows.
class VelkCLAF_ArrowButton : public VelkCLAF_Base
{
public:
    VelkCLAF_ArrowButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
