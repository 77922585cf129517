#pragma once

#include "effects/StereoCoreEffect.h"
#include "engine/LinearRamp.h"

// Stereo-linked gate: the louder channel's magnitude drives a closed / attack / hold / release
// state machine with linear gain ramps.
class GateCore
{
public:
    enum State { closed = 0, hold = 1, attack = 2, release = 3 };

    explicit GateCore (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void process (float* left, float* right, int numSamples) noexcept;

    void setThreshold (float v) noexcept;
    void setAttack (float v) noexcept;
    void setRelease (float v) noexcept;
    void setMakeUp (float v) noexcept;
    void setDryWet (float v) noexcept;

    static float attackMsForKnob (float v) noexcept;
    static float releaseMsForKnob (float v) noexcept;

    float sampleRate;
    // Times the steps and the hold are computed from, kept so that a new rate recomputes them
    // (the release is the hold's time too); the constructor sets the neutral ones.
    float attackMs = 0.0f, releaseMs = 0.0f;
    float threshold = 0.044668358f;
    float attackStep = 0.0f, releaseStep = 0.0f;
    float gain = 0.0f;
    int holdLength = 0;
    int holdCounter = 0;
    int state = closed;
    float makeUpGain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    LinearRamp dry;

private:
    void setNeutralTimes() noexcept;
    void updateSteps() noexcept;

    juce::AudioBuffer<float> wet, key;
};

// Effect type 20, "Gate".
class VelkGateProcessor : public StereoCoreEffect<GateCore, 1>
{
public:
    VelkGateProcessor();
    ~VelkGateProcessor() override;

private:
    std::unique_ptr<GateCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkGateProcessor)
};
