#pragma once

#include "effects/SyncedDelayEffect.h"
#include "effects/ReverseDelayCore.h"

// Effect type 22, "Reverse Delay": a stereo delay whose repeats play backwards, its time free
// (50 ms .. 1 s) or a note value of the host tempo; the right channel's time can be up to 10 %
// longer than the left's.
// Controls: knob 1 time and segment length, 2 feedback, 3 damping (on above 0), 4 right time
// factor (1 .. 1.1), 5 level of the delayed signal; button 1 tempo sync.
class VelkReverseDelayProcessor : public SyncedDelayEffect<ReverseDelayCore>
{
public:
    VelkReverseDelayProcessor();
    ~VelkReverseDelayProcessor() override;

private:
    std::unique_ptr<ReverseDelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkReverseDelayProcessor)
};
