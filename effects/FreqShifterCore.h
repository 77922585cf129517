#pragma once

#include <array>
#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/EffectDsp.h"

// Four second-order allpass sections giving two outputs roughly 90 degrees apart over the audio
// band: P = S2(S1(x)), Q = S4(S3(S1(x))). The coefficients do not depend on the sample rate.
class QuadratureAllpassNetwork
{
public:
    struct Section
    {
        float a2 = 0.0f, a1 = 0.0f;
        float z1 = 0.0f, z2 = 0.0f;

        void process (float* samples, int numSamples) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const float x = samples[i];
                const float y = a2 * x + z1;
                z1 = a1 * x - a1 * y + z2;
                z2 = x - a2 * y;

                // Tiny states go to 0, and so does a NaN.
                if (! (std::abs (z1) > 1e-8f)) z1 = 0.0f;
                if (! (std::abs (z2) > 1e-8f)) z2 = 0.0f;

                samples[i] = y;
            }

            // An infinite input can leave an infinite state that the test above keeps.
            if (! (std::isfinite (z1) && std::isfinite (z2)))
                z1 = z2 = 0.0f;
        }
    };

    QuadratureAllpassNetwork();

    void resizeBuffers (int numSamples);

    // p in place becomes P; q receives Q.
    void process (float* p, float* q, int numSamples) noexcept;

    std::array<Section, 4> sections;

private:
    juce::AudioBuffer<float> work { 4, 512 };
};

// One channel of the frequency shifter: the network's P output times a sine oscillator, both
// sidebands kept, optionally fed back through a soft clipper a block later, mixed with the dry.
class FreqShifterCore
{
public:
    explicit FreqShifterCore (float rate);

    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void reset() noexcept;
    void process (float* samples, const float* phases, int numSamples) noexcept;

    // "D/W" knob: the dry ramp's target and the wet gain.
    void setDryWet (float v) noexcept { velk::setDryWet (dryRamp, wetGain, v); }

    float sampleRate;
    bool shiftOn = false;
    float gain = 1.0f, wetGain = 1.0f, previousOutputGain = 1.0f;
    float smoothedA = 0.0f, smoothedB = 0.0f;
    int countdown = 0;
    LinearRamp dryRamp, feedbackRamp;

    static constexpr int tableSize = 257;

private:
    float readTable (float phase) const noexcept;

    QuadratureAllpassNetwork network;
    std::array<float, tableSize> table {};
    juce::AudioBuffer<float> work { 6, 512 };

    JUCE_DECLARE_NON_COPYABLE (FreqShifterCore)
};
