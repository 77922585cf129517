#pragma once

#include "effects/StereoCoreEffect.h"
#include "engine/LinearRamp.h"

// One channel of the ring modulator: w = 1.4 x (x m + x) at the wet gain, mixed with the dry
// input, m being the carrier.
class RingModCore
{
public:
    explicit RingModCore (float rate);

    void setSampleRate (float rate);
    void resizeBuffers (int numSamples);

    // Gain 1, previous wet gain 0.707 (the D/W knob is the effect's to put back).
    void reset() noexcept;

    void process (float* samples, const float* modulator, int numSamples) noexcept;

    void setGain (float g) noexcept { gain = g; }
    void setDryWet (float knobValue) noexcept;

    const LinearRamp& getDryRamp() const noexcept { return dryRamp; }
    float getGain() const noexcept { return gain; }
    float getWetLevel() const noexcept { return wetLevel; }

private:
    float sampleRate = 44100.0f;
    float gain = 1.0f, wetLevel = 0.707f, previousWetGain = 0.707f;

    juce::AudioBuffer<float> work;
    LinearRamp dryRamp;

    JUCE_DECLARE_NON_COPYABLE (RingModCore)
};

// Effect type 11, "RingMod": an audio-rate sine carrier of 10 Hz to 1 kHz, optionally driven
// towards a square, modulates both channels as x (1 + m); with "Width" the right channel gets
// the carrier half a cycle later (inverted).
// Controls: knob 1 rate, 2 Sin/Squ (drive 1 to 2.3), 3 Gain, 4 D/W; button 1 Width.
class VelkRingModProcessor : public StereoCoreEffect<RingModCore>
{
public:
    VelkRingModProcessor();
    ~VelkRingModProcessor() override;

    // Carrier value at a phase 0..1 for a drive h: a sine, or above a drive of 1 the driven
    // sine through a cubic soft clip (1 or -1 beyond +-1).
    static float carrier (float phase, float drive) noexcept;

    float getPhase() const noexcept { return phase; }
    float getIncrement() const noexcept { return increment; }
    const LinearRamp& getFrequencyRamp() const noexcept { return frequencyRamp; }
    const LinearRamp& getShapeRamp() const noexcept { return shapeRamp; }
    bool isWidthOn() const noexcept { return width; }

private:
    std::unique_ptr<RingModCore> createCore (int channel, float rate) const override;
    void setUpAfterCores() override;
    void sampleRateChanged() override;
    void resizeBuffers (int numSamples) override;
    void setControl (int index, float value) override;
    void resetControls() override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;
    void setRampLengths();

    LinearRamp frequencyRamp, shapeRamp;
    float oscillatorRate = 44100.0f;
    float phase = 0.0f;
    float lastFrequency = 100.0f;
    float increment = 0.0f;
    juce::AudioBuffer<float> modulation;
    bool width = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkRingModProcessor)
};
