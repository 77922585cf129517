#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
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
    float threshold = 0.044668358f;
    float attackStep, releaseStep;
    float gain = 0.0f;
    int holdLength;
    int holdCounter = 0;
    int state = closed;
    float makeUpGain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    LinearRamp dry;

private:
    void setNeutralTimes() noexcept;

    juce::AudioBuffer<float> wet, key;
};

// Effect type 20, "Gate".
class VelkGateProcessor : public VelkFxProcessorBase
{
public:
    VelkGateProcessor() = default;
    ~VelkGateProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int newBlockSize) override;
    void reset() override;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int index, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    GateCore* getCore() const noexcept { return core.get(); }

private:
    std::unique_ptr<GateCore> core;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkGateProcessor)
};
