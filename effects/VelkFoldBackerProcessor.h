#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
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
class VelkFoldBackerProcessor : public VelkFxProcessorBase
{
public:
    VelkFoldBackerProcessor() = default;
    ~VelkFoldBackerProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int newBlockSize) override;
    void reset() override;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int index, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    FoldBackerCore* getCore (int channel) const noexcept { return channel == 0 ? left.get() : right.get(); }

    static float thresholdForKnob (float v) noexcept { return 0.9f * v + 0.1f; }
    static float biasForKnob (float v) noexcept { return velk::expKnob (v) * 0.33f; }

private:
    std::unique_ptr<FoldBackerCore> left, right;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkFoldBackerProcessor)
};
