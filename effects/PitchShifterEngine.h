#pragma once

#include <array>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"

// A pair of sawtooths half a cycle apart, rising for a rate d >= 0 and falling otherwise, each
// cycle lasting 44100 / |d| samples whatever the host rate.
struct PhaseRampGenerator
{
    static constexpr float referenceRate = 44100.0f;

    float rateValue = 0.3f; // Hz, signed
    float magnitude = 0.3f;
    bool upward = true;
    float increment = 0.0f;
    float phase = 0.0f;

    void setRate (float d) noexcept
    {
        if (! std::isfinite (d))
            d = 0.0f;

        if (d != rateValue)
        {
            rateValue = d;
            upward = d >= 0.0f;
            magnitude = std::abs (d);
            increment = magnitude / referenceRate;
        }
    }

    // Values in 0..1; 1 itself can occur (the phase only wraps once past 1).
    void render (float* a, float* b, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            phase += increment;
            while (phase > 1.0f)
                phase -= 1.0f;

            float q = phase + 0.5f;
            while (q > 1.0f)
                q -= 1.0f;

            a[i] = upward ? phase : 1.0f - phase;
            b[i] = upward ? q : 1.0f - q;
        }
    }
};

// Two-tap delay-line pitch shifter for both channels, at a fixed reference of 44.1 kHz: each
// voice sweeps two windowed taps half a cycle apart through a 2205-sample line, so a steady
// change of delay becomes a steady pitch ratio of 1 + h. The right channel runs a voice of its
// own only while the offset multiplier is above 1.
class PitchShifterEngine
{
public:
    static constexpr int lineLength = 2205;
    static constexpr int windowSize = 1024;
    static constexpr int rampBlocks = 17; // floor(44100 x 0.0004)

    PitchShifterEngine();

    // The ramps take their length and jump to their targets.
    void setRampLengths() noexcept;
    void resizeBuffers (int numSamples);

    // Both lines silent and the taps' interpolation states zero.
    void clearLines() noexcept;
    void process (float* left, float* right, int numSamples) noexcept;

    // Controls.
    void setShiftKnob (float v) noexcept;
    void setOffsetKnob (float v) noexcept;
    void setGainKnob (float v) noexcept;
    void setDryWetKnob (float v) noexcept;
    void setDetune (bool on) noexcept;
    void setUpward (bool up) noexcept;

    // Ramp targets of the two voice rates (Hz) from shift, offset, detune and direction.
    void updateVoiceRates() noexcept;

    float windowAt (float ramp) const noexcept;

    float shift = 0.0f;
    float offset = 1.0f;
    bool rightVoice = false;
    bool detune = false;
    bool upwardShift = true;
    float gain = 1.0f, wetGain = 1.0f, previousOutputGain = 0.0f;

    velk::DelayLine leftLine, rightLine;
    std::array<velk::FractionalTap, 4> taps; // left a, left b, right a, right b
    PhaseRampGenerator leftGenerator, rightGenerator;
    LinearRamp rampA, rampB, dryRamp;

private:
    std::array<float, windowSize + 1> window {};
    juce::AudioBuffer<float> ramps { 4, 512 }, windows { 4, 512 }, tapOutputs { 4, 512 }, sums { 2, 512 };

    JUCE_DECLARE_NON_COPYABLE (PitchShifterEngine)
};
