#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/PingPongDelayCore.h"

// Effect type 3, "PingPong": a stereo delay whose repeats bounce between the channels. The
// left time is free (30 ms .. 1 s) or a note value of the host tempo, the right time a multiple
// of it.
// Controls: knob 1 time, 2 right/left time factor (0.1 .. 1.99), 3 feedback, 4 band-pass centre
// (300 .. 5000 Hz), 5 level of the delayed signal; button 1 tempo sync, button 4 band-pass on.
class VelkPingPongDelayProcessor : public VelkFxProcessorBase
{
public:
    VelkPingPongDelayProcessor();
    ~VelkPingPongDelayProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    PingPongDelayCore* getCore() const noexcept { return core.get(); }

private:
    std::unique_ptr<PingPongDelayCore> core;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkPingPongDelayProcessor)
};
