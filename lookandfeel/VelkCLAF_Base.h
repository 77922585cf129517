#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every look of the editor: JUCE's dark scheme, with text in the embedded fonts chosen by
// alias name, and the knobs' value bubble drawn the same everywhere.
class VelkCLAF_Base : public juce::LookAndFeel_V4
{
public:
    VelkCLAF_Base() = default;
    ~VelkCLAF_Base() override = default;

    // A font's typeface name is an alias ("Robot Bold", "Gloria", ...); any other name, the
    // default sans-serif one included, gets the fallback face. Style flags never choose the face.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawBubble (juce::Graphics&, juce::BubbleComponent&,
                     const juce::Point<float>& tip, const juce::Rectangle<float>& body) override;

    void drawLasso (juce::Graphics&, juce::Component& lassoComp) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCLAF_Base)
};
