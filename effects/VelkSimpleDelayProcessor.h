#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/DelayCore.h"

// Effect type 1, "Delay": a stereo feedback delay of two independent channel cores, its time
// free (30 ms .. 1 s) or a note value of the host tempo.
// Controls: knob 1 time, 2 feedback, 3 damping (on above 0), 4 pan of the delayed signal,
// 5 its level; button 1 tempo sync.
class VelkSimpleDelayProcessor : public VelkFxProcessorBase
{
public:
    VelkSimpleDelayProcessor();
    ~VelkSimpleDelayProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    DelayCore* getCore (int channel) const noexcept { return channel == 0 ? leftCore.get() : rightCore.get(); }

private:
    std::unique_ptr<DelayCore> leftCore, rightCore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkSimpleDelayProcessor)
};
