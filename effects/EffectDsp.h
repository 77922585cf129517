#pragma once

#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/DspMath.h"
#include "engine/LinearRamp.h"

// Building blocks shared by the effects.
namespace velk
{
    // A recursive state that a NaN or Inf reached, or an overflow made non-finite (a finite but
    // huge input can do that), goes back to 0, so the effect recovers; checked once per block.
    inline void clearIfNotFinite (float& state) noexcept
    {
        if (! std::isfinite (state))
            state = 0.0f;
    }

    // One step of a glide whose last step lands on the target itself rather than on the sum of
    // the steps, so a finished glide leaves its control exactly on the value set.
    inline float glideStep (LinearRamp& ramp) noexcept
    {
        const float value = ramp.next();
        return ramp.stepsLeft > 0 ? value : ramp.target;
    }

    // Tangent from its series, as every one-pole and band-pass section here computes it.
    inline float tanSeries (float x) noexcept
    {
        const float x2 = x * x;
        return x + 0.333333f * x2 * x + 0.133333f * x2 * x2 * x;
    }

    // One-pole low/high-pass section (topology-preserving form).
    struct OnePoleSection
    {
        float sampleRate = 44100.0f;
        float period = 1.0f / 44100.0f;
        float state = 0.0f;
        float coefficient = 0.0f;
        float cutoff = 1000.0f;

        void setSampleRate (float rate) noexcept
        {
            sampleRate = rate;
            period = 1.0f / rate;
            updateCoefficient();
            state = 0.0f;
        }

        void setCutoff (float fc) noexcept
        {
            cutoff = fc;
            updateCoefficient();
        }

        void updateCoefficient() noexcept
        {
            const float f = 6.283184f * cutoff * period * 0.5f;
            const float g = tanSeries (f) * (2.0f / period) * period * 0.5f;
            coefficient = g / (1.0f + g);
        }

        // Returns the low-pass output; the high-pass output is x minus it.
        float processLowPass (float x) noexcept
        {
            const float v = (x - state) * coefficient;
            const float y = state + v;
            state = (v + y) + 1e-25f;
            return y;
        }

        float processHighPass (float x) noexcept { return x - processLowPass (x); }
    };

    // "D/W" knob: dry and wet gains.
    struct DryWet
    {
        float dry = 1.0f, wet = 0.0f;
    };

    inline DryWet dryWetGains (float v) noexcept { return { approxSqrt (1.0f - v), approxSqrt (v) }; }

    // A "D/W" knob value onto the ramp of the dry level and the wet gain.
    inline void setDryWet (LinearRamp& dryRamp, float& wetGain, float v) noexcept
    {
        const auto g = dryWetGains (v);
        dryRamp.setTarget (g.dry);
        wetGain = g.wet;
    }

    // "Gain" knob: 0 dB to +12 dB.
    inline float gainKnob (float v) noexcept { return (float) std::pow (10.0, (0.0 + 12.0 * (double) v) * 0.05); }

    // Block gain: a linear ramp from the previous gain when it changed, else a plain gain.
    inline void applyBlockGain (float* samples, int numSamples, float previous, float gain) noexcept
    {
        if (numSamples <= 0)
            return;

        if (gain != previous)
        {
            // Each sample's gain from its index, not a running sum: summing drifts by up to
            // half an ulp a sample, enough to reach the new gain before the block's end.
            const float increment = (gain - previous) / (float) numSamples;

            for (int i = 0; i < numSamples; ++i)
                samples[i] *= previous + (float) i * increment;
        }
        else if (gain == 0.0f)
        {
            juce::FloatVectorOperations::clear (samples, numSamples);
        }
        else if (gain != 1.0f)
        {
            juce::FloatVectorOperations::multiply (samples, gain, numSamples);
        }
    }

    // The block gain as effects use it: applied to one or two channels, then the new gain
    // becomes the previous one for the next block.
    inline void stepBlockGain (float* samples, int numSamples, float& previous, float gain) noexcept
    {
        applyBlockGain (samples, numSamples, previous, gain);
        previous = gain;
    }

    inline void stepBlockGain (float* left, float* right, int numSamples, float& previous, float gain) noexcept
    {
        applyBlockGain (left, numSamples, previous, gain);
        applyBlockGain (right, numSamples, previous, gain);
        previous = gain;
    }
}
