#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/ReverbCore.h"

// Effect type 4, "Reverb": a stereo plate reverb on the mono sum, its wet pair added to the
// untouched dry signal.
// Controls: knob 1 pre-delay (1 ms .. 500 ms), 2 decay, 3 high damping (1900 Hz .. 800 Hz),
// 4 wet level; knob 5 and the buttons are not used.
class VelkReverbProcessor : public VelkFxProcessorBase
{
public:
    VelkReverbProcessor();
    ~VelkReverbProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    ReverbCore* getCore() const noexcept { return core.get(); }

private:
    std::unique_ptr<ReverbCore> core;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkReverbProcessor)
};
