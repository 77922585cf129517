#pragma once

#include <atomic>
#include "engine/VelkFxProcessorBase.h"
#include "engine/SharedRamp.h"

// One bell band of the master equaliser, in state-variable form. The peak gain at the centre
// is 10 ^ (dB / 20); at 0 dB the band passes its input unchanged.
class EqBellSection
{
public:
    EqBellSection();

    void setSampleRate (float rate) noexcept;
    void setGainDb (float dB) noexcept;
    void setTargetFrequency (float hz) noexcept { frequencyRamp.setTarget (hz); }

    // Once per block: updates the coefficients, then filters both channels in place.
    void process (float* left, float* right, int numSamples) noexcept;

    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float frequency = 4000.0f;
    float q = 0.707f;
    std::atomic<float> gainExponent { 0.0f };
    std::atomic<bool> dirty { true };
    float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f, m1 = 0.0f;
    float states[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    SharedRamp frequencyRamp;

private:
    void computeCoefficients (float f) noexcept;
    void filter (float* samples, int n, float& s1, float& s2) const noexcept;
};

// Three-band master equaliser (low, mid, high bells) run after the master effect slot while
// "mastereq_onoff" is on.
class Velk3BandEqProcessor : public VelkFxProcessorBase
{
public:
    Velk3BandEqProcessor();
    ~Velk3BandEqProcessor() override;

    void initialise() override;
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
    void parameterChanged (const juce::String& parameterID, float value) override;
    void prepareToPlay (double rate, int maxBlock) override;
    void releaseResources() override {}

    static float gainDbFor (float knob) noexcept { return 24.0f * knob - 12.0f; }
    static float lowFrequencyFor (float knob) noexcept;
    static float midFrequencyFor (float knob) noexcept;
    static float highFrequencyFor (float knob) noexcept;

    EqBellSection low, mid, high;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Velk3BandEqProcessor)
};
