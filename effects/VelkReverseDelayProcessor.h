#pragma once

#include "engine/VelkFxProcessorBase.h"
#include "effects/ReverseDelayCore.h"

// Effect type 22, "Reverse Delay": a stereo delay whose repeats play backwards, its time free
// (50 ms .. 1 s) or a note value of the host tempo; the right channel's time can be up to 10 %
// longer than the left's.
// Controls: knob 1 time and segment length, 2 feedback, 3 damping (on above 0), 4 right time
// factor (1 .. 1.1), 5 level of the delayed signal; button 1 tempo sync.
class VelkReverseDelayProcessor : public VelkFxProcessorBase
{
public:
    VelkReverseDelayProcessor();
    ~VelkReverseDelayProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    ReverseDelayCore& getCore (int channel) noexcept { return channel == 0 ? leftCore : rightCore; }

private:
    ReverseDelayCore leftCore, rightCore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkReverseDelayProcessor)
};
