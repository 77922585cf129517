#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/StereoLevelMeter.h"
#include "editor/VelkCentreDetentKnob.h"
#include "editor/VelkVORNIX_GuiCommon.h"
#include "lookandfeel/VelkVORNIX_CLAF_FlatOutlinedButton.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_BipolarKnob.h"

// The strip at the top of a band column: input, width, pan and output knobs, the M, S, B and
// Limit switches, the band's level meter and its caption. Every control is bound to its
// parameter; the editor listens to M, S and B and makes solo exclusive.
class VelkVORNIX_BandPanel_Main : public VelkVORNIX_GuiCommon
{
public:
    // band 0 low, 1 mid, 2 high.
    VelkVORNIX_BandPanel_Main (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener, int band);
    ~VelkVORNIX_BandPanel_Main() override;

    void paint (juce::Graphics&) override;
    void resized() override;


    // Value texts by suffix: "dB" gains, "%" width, none for pan; a centre detent at 0.5.
    class CustomSliderInOut : public VelkCentreDetentKnob
    {
    public:
        juce::String getTextFromValue (double value) override;
    };

    // A toggle that tells a click by the user (mouse, keyboard, accessibility) from a change its
    // parameter attachment makes: JUCE reports both to the listeners as clicks, and only the
    // user's own click may set off the mute and solo rules.
    class SwitchButton : public juce::TextButton
    {
    public:
        using juce::TextButton::TextButton;

        bool isUserClick() const noexcept { return userClick; }

        void mouseUp (const juce::MouseEvent&) override;
        void handleCommandMessage (int commandId) override;

        // JUCE's "toggle" action (what screen readers use on toggles) sets the toggle state
        // directly, not through a click: this handler makes it a click.
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    private:
        bool userClick = false;
    };

    // True when the button is a band switch that the user has just clicked.
    static bool isUserClick (const juce::Button& button);

    VelkVORNIX_CLAF_BipolarKnob bipolarKnobLook;
    VelkVORNIX_CLAF_FlatOutlinedButton flatButtonLook;
    const int band;
    juce::StringArray parameterIds; // input, width, pan, output, mute, solo, bypass, limit
    StereoLevelMeter meter;
    juce::OwnedArray<CustomSliderInOut> knobs;    // Input, Width, Pan, Output
    juce::OwnedArray<juce::TextButton> buttons;   // M, S, B, Limit
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_BandPanel_Main)
};
