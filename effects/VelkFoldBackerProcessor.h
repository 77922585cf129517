#pragma once

#include "effects/StereoCoreEffect.h"
#include "effects/DynamicsDsp.h"

// One channel of the clipper: bias, hard clip or triangle fold at a threshold, damping
// low-pass, make-up gain and dry mix.
class FoldBackerCore
{
public:
    explicit FoldBackerCore (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void process (float* samples, int numSamples) noexcept;

    // The shaping step for one sample at threshold t > 0.
    static float shape (float w, float t, bool fold) noexcept;

    float sampleRate;
    float makeUpGain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    bool foldMode = false;
    float biasSign = 1.0f;
    LinearRamp dry, threshold, bias;
    velk::DampingLowPass damping;

private:
    juce::AudioBuffer<float> wet;
};

// Effect type 15, "Clipper": hard clipper and wave folder with bias.
class VelkFoldBackerProcessor : public StereoCoreEffect<FoldBackerCore>
{
public:
    VelkFoldBackerProcessor();
    ~VelkFoldBackerProcessor() override;

    static float thresholdForKnob (float v) noexcept { return 0.9f * v + 0.1f; }
    static float biasForKnob (float v) noexcept { return velk::expKnob (v) * 0.33f; }

private:
    std::unique_ptr<FoldBackerCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkFoldBackerProcessor)
};
