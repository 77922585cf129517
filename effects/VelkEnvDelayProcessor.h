#pragma once

#include "effects/SyncedDelayEffect.h"
#include "effects/EnvDelayCore.h"

// Effect type 2, "EnvDelay": a stereo feedback delay whose time follows the input's level, the
// base time free (30 ms .. 1 s) or a note value of the host tempo; the moving time bends the
// pitch of the repeats.
// Controls: knob 1 base time, 2 envelope amount, 3 feedback, 4 pan of the delayed signal, 5 its
// level; button 1 tempo sync, button 2 the envelope shortens the time instead of lengthening it.
class VelkEnvDelayProcessor : public SyncedDelayEffect<EnvDelayCore>
{
public:
    VelkEnvDelayProcessor();
    ~VelkEnvDelayProcessor() override;

private:
    std::unique_ptr<EnvDelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkEnvDelayProcessor)
};
