#pragma once

#include "effects/LfoStereoEffect.h"

// One channel of the lofi effect: amplitude quantiser whose step the LFO sweeps once per block,
// then the damping low-pass, wet level and dry mix.
class LofiCore
{
public:
    explicit LofiCore (float rate);
    ~LofiCore();

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void process (float* samples, const float* phases, int numSamples) noexcept;

    // Quantisation step of the doubled signal for amount plus modulation f.
    static float stepFor (float f) noexcept;

    float sampleRate;
    float modulationValue = 0.0f;
    float gain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    float modulationDepth = 1.0f;
    LinearRamp amount, dry, depth;
    velk::DampingLowPass damping;

private:
    juce::AudioBuffer<float> wet;
};

// Effect type 16, "Lofi": the LFO sweeps the quantiser's step once per block; its ramps move on
// empty blocks too.
class VelkLofiProcessor : public LfoStereoEffect<LofiCore>
{
public:
    VelkLofiProcessor();
    ~VelkLofiProcessor() override;

    static float depthForKnob (float v) noexcept { return 0.9f * velk::expKnob (v); }

private:
    std::unique_ptr<LofiCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkLofiProcessor)
};
