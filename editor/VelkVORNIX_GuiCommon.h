#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every editor panel: the JUCE roles a panel plays, empty handlers, the colours every
// panel paints with, and the knob drag set-up they share.
class VelkVORNIX_GuiCommon : public juce::Component,
                             public juce::AsyncUpdater,
                             public juce::Timer,
                             public juce::Slider::Listener,
                             public juce::Button::Listener,
                             public juce::ComboBox::Listener
{
public:
    VelkVORNIX_GuiCommon();
    ~VelkVORNIX_GuiCommon() override;

    void paint (juce::Graphics&) override = 0;
    void resized() override = 0;

    void timerCallback() override {}
    void handleAsyncUpdate() override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void sliderValueChanged (juce::Slider*) override {}

    // Absolute drag by default; ctrl, alt or command held switches to velocity drag.
    virtual void setKnobVelocityMode (juce::Slider& knob);

    // The panel's ground, its caption strip across the top and the caption, centred on one line
    // in the given part of the strip, in "Robot Bold" at a fraction of the strip's height.
    void paintCaptionedGround (juce::Graphics& g, int stripHeight, const juce::String& caption,
                               float fontFactor, int captionX, int captionWidth) const;

    const juce::Colour mainBackgroundColour { 0xffffffff };
    const juce::Colour topBarColour { 0xff121212 };
    const juce::Colour panelBackgroundColour { 0xff3f3f3f };
    const juce::Colour captionStripColour { 0xff1d1d1d };
    const juce::Colour captionTextColour { 0xffcfcfcf };
    const juce::Colour crossoverBackgroundColour { 0xff121212 };
    const juce::Colour crossoverLineColour { 0xff929292 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_GuiCommon)
};
