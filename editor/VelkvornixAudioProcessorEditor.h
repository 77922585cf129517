#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VelkvornixAudioProcessor;

class VelkvornixAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VelkvornixAudioProcessorEditor (VelkvornixAudioProcessor&);
    ~VelkvornixAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    VelkvornixAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkvornixAudioProcessorEditor)
};
