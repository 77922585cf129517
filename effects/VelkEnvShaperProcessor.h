#pragma once

#include "effects/StereoCoreEffect.h"
#include "engine/LinearRamp.h"

// Stereo-linked transient shaper: four envelope followers on the rectified channel sum give an
// attack and a sustain difference that scale a filtered copy added back to the signal.
class EnvShaperCore
{
public:
    explicit EnvShaperCore (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void process (float* left, float* right, int numSamples) noexcept;

    void setAttackKnob (float v) noexcept;
    void setSustainKnob (float v) noexcept;
    void setAttackCut (bool cut) noexcept;
    void setSustainCut (bool cut) noexcept;
    void setGain (float v) noexcept;
    void setDryWet (float v) noexcept;

    // The output saturator, close to tanh; q is x squared.
    static float saturate (float x, float q) noexcept;
    static float saturate (float x) noexcept { return saturate (x, x * x); }

    float sampleRate;
    float attackPosition = 0.5f, sustainPosition = 0.5f;
    float levelPosition = 0.5f, tonePosition = 0.48f;
    float attackFollowerReleasePosition = 0.35f, sustainFollowerAttackPosition = 0.35f;
    float outputFactor = 1.0f;
    float fastAttack, slowAttack, attackFollowerRelease;
    float sustainFollowerAttack, sustainRelease1, sustainRelease2;
    float envelopes[4] {};
    float toneK = 0.0f, toneL = 0.0f, toneG = 0.0f;
    float filterStates[2] {};
    float gain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    float rawAttack = 0.0f, rawSustain = 0.0f;
    bool attackBoost = true, sustainBoost = true;
    LinearRamp dry;

private:
    void updateDerived() noexcept;
    void updateAttackCoefficients() noexcept;
    void updateSustainReleases() noexcept;

    juce::AudioBuffer<float> wet, squares;
};

// Effect type 19, "EnvShaper".
class VelkEnvShaperProcessor : public StereoCoreEffect<EnvShaperCore, 1>
{
public:
    VelkEnvShaperProcessor();
    ~VelkEnvShaperProcessor() override;

private:
    std::unique_ptr<EnvShaperCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkEnvShaperProcessor)
};
