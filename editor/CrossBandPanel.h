#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/VelkVORNIX_GuiCommon.h"
#include "lookandfeel/knobs_menus/VelkCLAF_CrossFreqKnob.h"
#include "lookandfeel/knobs_menus/VelkCLAF_CrossFreqLabel.h"

// The strip under the bands: one knob per crossover point, each with a read-out of its
// frequency, over a small picture of the split.
class CrossBandPanel : public VelkVORNIX_GuiCommon
{
public:
    explicit CrossBandPanel (juce::AudioProcessorValueTreeState& state);
    ~CrossBandPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Looks first and attachments last: looks outlive the controls, attachments go first.
    VelkCLAF_CrossFreqKnob crossFreqKnobLook;
    VelkCLAF_CrossFreqLabel crossFreqLabelLook;
    juce::Slider knobs[2];
    // Each read-out's text value is its knob's value object; its look turns it into hertz.
    juce::Label readouts[2];
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrossBandPanel)
};
