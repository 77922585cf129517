#pragma once

#include "effects/SyncedDelayEffect.h"
#include "effects/DelayCore.h"

// Effect type 1, "Delay": a stereo feedback delay of two independent channel cores, its time
// free (30 ms .. 1 s) or a note value of the host tempo.
// Controls: knob 1 time, 2 feedback, 3 damping (on above 0), 4 pan of the delayed signal,
// 5 its level; button 1 tempo sync.
class VelkSimpleDelayProcessor : public SyncedDelayEffect<DelayCore>
{
public:
    VelkSimpleDelayProcessor();
    ~VelkSimpleDelayProcessor() override;

private:
    std::unique_ptr<DelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkSimpleDelayProcessor)
};
