#pragma once

#include "effects/SyncedDelayEffect.h"
#include "effects/PingPongDelayCore.h"

// Effect type 3, "PingPong": a stereo delay whose repeats bounce between the channels. The
// left time is free (30 ms .. 1 s) or a note value of the host tempo, the right time a multiple
// of it.
// Controls: knob 1 time, 2 right/left time factor (0.1 .. 1.99), 3 feedback, 4 band-pass centre
// (300 .. 5000 Hz), 5 level of the delayed signal; button 1 tempo sync, button 4 band-pass on.
class VelkPingPongDelayProcessor : public SyncedDelayEffect<PingPongDelayCore, 1>
{
public:
    VelkPingPongDelayProcessor();
    ~VelkPingPongDelayProcessor() override;

private:
    std::unique_ptr<PingPongDelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkPingPongDelayProcessor)
};
