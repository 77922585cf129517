#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The effect slot's on/off switch: always reads ON or OFF by toggle state, whatever its text.
class VelkVORNIX_FxPanel_OnOffButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_FxPanel_OnOffButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
