#pragma once

#include "effects/StereoCoreEffect.h"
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
    // Times the coefficients are computed from, kept so that a new rate recomputes them.
    float attackSeconds = 0.0017138978f; // knob 0.3
    float releaseMs = 70.71067f;         // knob 0.5
    float threshold = 1.9952623f;
    float ratio = 1.0f;
    float inverseRatio = 1.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    float envelope = 0.0f;
    float detectorReleaseCoefficient = 0.0f;
    float exponent = 0.0f;
    float gainFactor = 1.0f;
    float smoothedGain = 1.0f;
    float unityGain = 1.0f;
    LinearRamp makeUp;

private:
    void updateGainFactor() noexcept;
    void updateTimeCoefficients() noexcept;

    juce::AudioBuffer<float> rectified;
};

// Effect type 18, "Compressor": hard-knee feed-forward compressor, each channel on its own.
class VelkCompressorProcessor : public StereoCoreEffect<CompressorCore>
{
public:
    VelkCompressorProcessor();
    ~VelkCompressorProcessor() override;

private:
    std::unique_ptr<CompressorCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCompressorProcessor)
};
