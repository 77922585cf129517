#pragma once

#include <array>
#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/EffectDsp.h"
#include "effects/Lfo.h"

// Second-order band-pass of constant Q (7), transposed direct form II, its tangent from the series.
struct FormantBandPass
{
    float sampleRate = 44100.0f;
    float inverseRate = 1.0f / 44100.0f;
    float bandwidthFactor = 0.14285715f; // 1 / Q
    float frequency = 1000.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    void setSampleRate (float rate) noexcept
    {
        sampleRate = rate;
        inverseRate = 1.0f / rate;
        updateCoefficients();
    }

    void setFrequency (float f) noexcept
    {
        frequency = f;
        updateCoefficients();
    }

    void updateCoefficients() noexcept
    {
        const float x = frequency * 3.1415927f * inverseRate;
        const float t = velk::tanSeries (x);
        const float c = bandwidthFactor * t;
        const float d = 1.0f / (1.0f + c + t * t);
        b0 = c * d;
        b1 = 0.0f;
        b2 = -c * d;
        a1 = 2.0f * (t * t - 1.0f) * d;
        a2 = (1.0f - c + t * t) * d;
    }

    void process (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = samples[i];
            const float y = b0 * x + s1;
            s1 = b1 * x + s2 - a1 * y;
            s2 = b2 * x - a2 * y;

            // Tiny states go to 0, and so does a NaN.
            if (! (std::abs (s1) > 1e-8f)) s1 = 0.0f;
            if (! (std::abs (s2) > 1e-8f)) s2 = 0.0f;

            samples[i] = y;
        }

        // An infinite input can leave an infinite state that the test above keeps.
        if (! (std::isfinite (s1) && std::isfinite (s2)))
            s1 = s2 = 0.0f;
    }
};

// One channel of the Formant effect: three parallel band-passes on the formants of a vowel that
// a knob chooses and a slow LFO moves; frequencies and gains glide to each new vowel.
class VowelCore
{
public:
    struct Formants
    {
        float frequency[3];
        float gain[3];
    };

    // Rows 0-4: "i", "e", "a", "o", "u".
    static const Formants& formantRow (int index) noexcept;

    explicit VowelCore (float rate);

    // New ramp lengths (every ramp jumps to its target) and filter coefficients; states kept.
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void reset() noexcept;
    void process (float* samples, const float* phases, int numSamples) noexcept;

    // "D/W" knob: the dry ramp's target and the wet gain.
    void setDryWet (float v) noexcept { velk::setDryWet (dryRamp, wetGain, v); }

    int getFormantIndex() const noexcept { return previousFormantIndex; }
    const FormantBandPass& getFilter (int k) const noexcept { return filters[(size_t) k]; }

    float sampleRate;
    int vowelIndex = 0;
    int previousFormantIndex = -1;
    float gain = 1.0f, wetGain = 1.0f, previousOutputGain = 1.0f;
    float smoothedLfo = 0.0f;
    velk::LfoWaveTable lfo;
    std::array<LinearRamp, 3> frequencyRamps, gainRamps;
    LinearRamp dryRamp, depthRamp;

private:
    void setRampLengths() noexcept;

    std::array<FormantBandPass, 3> filters;
    juce::AudioBuffer<float> work { 3, 512 };

    JUCE_DECLARE_NON_COPYABLE (VowelCore)
};
