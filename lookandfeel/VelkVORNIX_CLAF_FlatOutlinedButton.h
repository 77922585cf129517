#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The panels' flat text toggles: no body, a light frame while hovered, text bright when on; the
// text "On/Off Button" shows as ON or OFF.
class VelkVORNIX_CLAF_FlatOutlinedButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_FlatOutlinedButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
