#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/MTapDelayCore.h"

// Effect type 23, "M-Tap Delay": a stereo four-tap delay, the last tap's time free
// (30 ms .. 1 s) or a note value of the host tempo, the taps at 1/4, 1/2, 3/4 and all of it.
// Controls: knob 1 time, 2 tap pattern (12 rows), 3 feedback, 4 damping cutoff
// (17000 .. 300 Hz), 5 level of the delayed signal; button 1 tempo sync, button 4 pan mode.
class VelkMTapDelayProcessor : public VelkFxProcessorBase
{
public:
    VelkMTapDelayProcessor();
    ~VelkMTapDelayProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    MTapDelayCore* getCore() const noexcept { return core.get(); }

private:
    std::unique_ptr<MTapDelayCore> core;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkMTapDelayProcessor)
};
