#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "engine/LinearRamp.h"

// One channel of the compressor: peak detector with instant attack, hard-knee gain computer,
// gain smoothing with separate attack and release, make-up gain moved once per block.
class CompressorCore
{
public:
    explicit CompressorCore (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void process (float* samples, int numSamples) noexcept;

    void setThreshold (float v) noexcept;
    void setRatio (float v) noexcept;
    void setAttack (float v) noexcept;
    void setRelease (float v) noexcept;
    void setMakeUp (float v) noexcept;

    // Knob laws.
    static float ratioForKnob (float v) noexcept;
    static float attackSecondsForKnob (float v) noexcept;
    static float releaseMsForKnob (float v) noexcept;

    float sampleRate;
    float threshold = 1.9952623f;
    float ratio = 1.0f;
    float inverseRatio = 1.0f;
    float attackCoefficient;
    float releaseCoefficient;
    float envelope = 0.0f;
    float detectorReleaseCoefficient;
    float exponent = 0.0f;
    float gainFactor = 1.0f;
    float smoothedGain = 1.0f;
    float unityGain = 1.0f;
    LinearRamp makeUp;

private:
    void updateGainFactor() noexcept;

    juce::AudioBuffer<float> rectified;
};

// Effect type 18, "Compressor": hard-knee feed-forward compressor, each channel on its own.
class VelkCompressorProcessor : public VelkFxProcessorBase
{
public:
    VelkCompressorProcessor() = default;
    ~VelkCompressorProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int newBlockSize) override;
    void reset() override;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int index, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    CompressorCore* getCore (int channel) const noexcept { return channel == 0 ? left.get() : right.get(); }

private:
    std::unique_ptr<CompressorCore> left, right;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCompressorProcessor)
};
