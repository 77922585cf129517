#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The effect slot's first function toggle: fill and caption colours by toggle state, the button's
// own text as caption.
class VelkVORNIX_CLAF_FxPanel_Button : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_FxPanel_Button() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
