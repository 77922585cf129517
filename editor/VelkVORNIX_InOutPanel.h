#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/StereoLevelMeter.h"
#include "editor/VelkCentreDetentKnob.h"
#include "editor/VelkVORNIX_GuiCommon.h"
#include "lookandfeel/VelkCLAF_LockButton.h"
#include "lookandfeel/VelkVORNIX_CLAF_FlatOutlinedButton.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_BipolarKnob.h"

// Master input, pan and output, limiter, bypass and the lock that keeps them through state and
// preset loads, with the output meter across the bottom.
class VelkVORNIX_InOutPanel : public VelkVORNIX_GuiCommon
{
public:
    explicit VelkVORNIX_InOutPanel (juce::AudioProcessorValueTreeState& state);
    ~VelkVORNIX_InOutPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Value texts in dB ("dB" suffix) or as a pan position (no suffix); a centre detent at 0.5.
    class CustomSliderInOut : public VelkCentreDetentKnob
    {
    public:
        juce::String getTextFromValue (double value) override;
    };

    VelkVORNIX_CLAF_BipolarKnob bipolarKnobLook;
    VelkVORNIX_CLAF_FlatOutlinedButton flatButtonLook;
    VelkCLAF_LockButton lockButtonLook;
    StereoLevelMeter meter;
    juce::TextButton lockButton;
    juce::OwnedArray<CustomSliderInOut> knobs;
    juce::OwnedArray<juce::TextButton> buttons;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> lockAttachment;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;
    const juce::StringArray parameterIds { "master_input", "master_pan", "master_output" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_InOutPanel)
};
