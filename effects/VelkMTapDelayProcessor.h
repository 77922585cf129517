#pragma once

#include "effects/SyncedDelayEffect.h"
#include "effects/MTapDelayCore.h"

// Effect type 23, "M-Tap Delay": a stereo four-tap delay, the last tap's time free
// (30 ms .. 1 s) or a note value of the host tempo, the taps at 1/4, 1/2, 3/4 and all of it.
// Controls: knob 1 time, 2 tap pattern (12 rows), 3 feedback, 4 damping cutoff
// (17000 .. 300 Hz), 5 level of the delayed signal; button 1 tempo sync, button 4 pan mode.
class VelkMTapDelayProcessor : public SyncedDelayEffect<MTapDelayCore, 1>
{
public:
    VelkMTapDelayProcessor();
    ~VelkMTapDelayProcessor() override;

private:
    std::unique_ptr<MTapDelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkMTapDelayProcessor)
};
