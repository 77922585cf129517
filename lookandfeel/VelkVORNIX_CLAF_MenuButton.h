#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The top bar's flat buttons: fill with hover and press colours; the texts "<" and ">" become
// triangles, every other text is written in "Robot Bold".
class VelkVORNIX_CLAF_MenuButton : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_MenuButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
