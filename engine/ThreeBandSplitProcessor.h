#pragma once

#include "engine/VelkFxProcessorBase.h"
#include "engine/SharedRamp.h"

// One crossover point: a second-order low-pass and its complement, whose sum is a first-order
// allpass of the input.
class CrossoverSection
{
public:
    CrossoverSection();

    void setSampleRate (float rate) noexcept;
    void setTargetFrequency (float hz) noexcept { frequencyRamp.setTarget (hz); }
    void clearState() noexcept { state[0] = state[1] = state[2] = 0.0f; }

    // Once per block: updates the coefficients, then splits x into low and high.
    void process (const float* x, float* low, float* high, int numSamples) noexcept;

    // Polynomial cosine. Angles outside 0..5pi/4 are first folded into that range (cosine is even
    // and 2pi-periodic), where the polynomial holds.
    static float approxCos (float x) noexcept;

    // Highest crossover frequency, as a fraction of the rate: the filters stay well inside
    // their stable range at every host rate.
    static constexpr float maxFrequencyRatio = 0.45f;

    float sampleRate = 44100.0f;
    float frequency = 500.0f;
    float omega = 0.0f;
    float allpassCoeff = 0.0f;
    float lowpassGain = 0.0f;
    float state[3] = { 0.0f, 0.0f, 0.0f };
    bool dirty = true;
    SharedRamp frequencyRamp;

private:
    void computeCoefficients (float f) noexcept;
};

// Splits one channel into low, mid and high bands at "lowmid_freq" and "midhigh_freq". Channel 0
// of the three-channel buffer is the input; channels 0, 1 and 2 come out as low, mid and high.
// The three bands add up to the input passed through two first-order allpasses.
class ThreeBandSplitProcessor : public VelkFxProcessorBase
{
public:
    ThreeBandSplitProcessor();
    ~ThreeBandSplitProcessor() override;

    void initialise() override;
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
    void parameterChanged (const juce::String& parameterID, float value) override;
    void prepareToPlay (double rate, int maxBlock) override;
    void releaseResources() override {}

    static float lowMidFrequencyFor (float knob) noexcept;
    static float midHighFrequencyFor (float knob) noexcept;

    // Set by the engine before each block: false when the input block is silent.
    bool hasSignal = true;
    bool wasActive = true;

    CrossoverSection lowMidSection, midHighSection, phaseSection;

private:
    void growBuffers (int numSamples);

    juce::AudioBuffer<float> workA { 3, 512 }, workB { 1, 512 }, workC { 2, 512 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeBandSplitProcessor)
};
