#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A component fed with samples from outside (message thread) and analysed on a time-slice
// thread: the feed and the analysis meet only in the locked sample buffer.
class GraphicalComponent : public juce::Component,
                           public juce::TimeSliceClient,
                           public juce::Timer
{
public:
    GraphicalComponent();
    ~GraphicalComponent() override;

    // Analyses sampleBuffer; called on the time-slice thread with bufferLock held.
    virtual void processSamples() = 0;

    virtual void copySamples (const float* samples, int numSamples);
    virtual void fillSamples (float value);
    // One channel as it is; more channels give, per sample, the value of largest magnitude
    // (the later channel on a tie).
    virtual void copySamples (const float** channels, int numSamples, int numChannels);

    int useTimeSlice() override;
    void timerCallback() override {}

protected:
    juce::CriticalSection bufferLock;
    bool newData = true;
    int sliceIntervalMs = 5;
    int bufferLength = 64;
    juce::AudioBuffer<float> sampleBuffer { 1, 64 };

private:
    void resizeBuffer (int numSamples);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GraphicalComponent)
};
