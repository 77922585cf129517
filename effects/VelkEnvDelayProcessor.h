#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/EnvDelayCore.h"

// Effect type 2, "EnvDelay": a stereo feedback delay whose time follows the input's level, the
// base time free (30 ms .. 1 s) or a note value of the host tempo; the moving time bends the
// pitch of the repeats.
// Controls: knob 1 base time, 2 envelope amount, 3 feedback, 4 pan of the delayed signal, 5 its
// level; button 1 tempo sync, button 2 the envelope shortens the time instead of lengthening it.
class VelkEnvDelayProcessor : public VelkFxProcessorBase
{
public:
    VelkEnvDelayProcessor();
    ~VelkEnvDelayProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    EnvDelayCore* getCore (int channel) const noexcept { return channel == 0 ? leftCore.get() : rightCore.get(); }

private:
    std::unique_ptr<EnvDelayCore> leftCore, rightCore;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkEnvDelayProcessor)
};
