#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/VelkCentreDetentKnob.h"
#include "editor/VelkVORNIX_GuiCommon.h"
#include "lookandfeel/VelkVORNIX_CLAF_FlatOutlinedButton.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_BipolarKnob.h"

// The master equaliser: three gains over their three frequencies, and its on/off switch in
// the caption strip.
class VelkVORNIX_3BandEqPanel : public VelkVORNIX_GuiCommon
{
public:
    explicit VelkVORNIX_3BandEqPanel (juce::AudioProcessorValueTreeState& state);
    ~VelkVORNIX_3BandEqPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Gains in dB ("dB" suffix); frequencies in Hz by the engine's own curve for the knob's name.
    class CustomSliderEq : public VelkCentreDetentKnob
    {
    public:
        juce::String getTextFromValue (double value) override;
    };

    const juce::StringArray parameterIds { "mastereq_lowgain", "mastereq_midgain", "mastereq_highgain",
                                           "mastereq_lowfreq", "mastereq_midfreq", "mastereq_highfreq" };
    VelkVORNIX_CLAF_BipolarKnob bipolarKnobLook;
    VelkVORNIX_CLAF_FlatOutlinedButton flatButtonLook;
    CustomSliderEq knobs[6];
    juce::TextButton onOffButton;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_3BandEqPanel)
};
