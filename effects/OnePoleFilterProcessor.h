#pragma once

#include "engine/VelkFxProcessorBase.h"
#include "engine/LinearRamp.h"
#include "effects/EffectDsp.h"

// The high-pass and low-pass sections of both channels with their corner ramps.
struct OnePoleFilterCore
{
    OnePoleFilterCore();

    void setSampleRate (float rate) noexcept;

    // Moves each corner one step while its ramp runs.
    void followRamps() noexcept;

    void process (float* left, float* right, int numSamples) noexcept;

    // Every section's state to 0 (cutoffs and ramps stay).
    void clearStates() noexcept;

    float sampleRate = 44100.0f;
    LinearRamp lowCut, highCut;
    velk::OnePoleSection lowPass[2], highPass[2];
};

// Effect type 21, "HPLP": one-pole high-pass then one-pole low-pass on each channel, then gain
// and volume. Switching away keeps its controls and glides; only the filters fall silent.
class OnePoleFilterProcessor : public VelkFxProcessorBase
{
public:
    OnePoleFilterProcessor();
    ~OnePoleFilterProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int newBlockSize) override;
    void reset() override;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int index, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    static float lowCutForKnob (float v) noexcept { return std::exp (5.5214605f * v + 2.9957323f); }
    static float highCutForKnob (float v) noexcept { return std::exp ((1.0f - v) * 5.192957f + 4.6051702f); }

    OnePoleFilterCore core;
    LinearRamp gain, volume;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnePoleFilterProcessor)
};
