#pragma once

#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/EffectDsp.h"

// Pieces shared by the dynamics, distortion and filter effects: their knob laws, the damping
// low-pass whose cutoff follows a ramp, work-buffer sizing and the dry mix.
namespace velk
{
    constexpr float ln20 = 2.9957323f;

    // Dry level left by a "D/W" knob at 1: approxSqrt (0), deliberately not 0.
    inline float dryAtFullWet() noexcept { return approxSqrt (0.0f); }

    // 0..1 on an exponential curve: (e^(ln 20 v) - 1) / 19, 0 at 0 and 1 at 1.
    inline float expKnob (float v) noexcept { return (std::exp (ln20 * v) - 1.0f) / 19.0f; }

    // "HiDamp" knob: 18000 Hz at 0, 100 Hz at 1.
    inline float hiDampCutoff (float v) noexcept
    {
        return 18000.0f - 17900.0f * (20.0f - std::exp (ln20 * (1.0f - v))) / 19.0f;
    }

    // "Thresh" knob of the compressor and the gate: -60 dB to +6 dB.
    inline float thresholdKnob (float v) noexcept { return (float) std::pow (10.0, (66.0 * (double) v - 60.0) / 20.0); }

    // Make-up "Gain" knob of the compressor, gate and clipper: 0 dB to +16 dB.
    inline float makeUpGainKnob (float v) noexcept { return (float) std::pow (10.0, 16.0 * (double) v / 20.0); }

    // One-pole low-pass whose cutoff follows its ramp, once per block, only while the ramp moves;
    // an idle ramp leaves the coefficient alone.
    struct DampingLowPass
    {
        LinearRamp cutoffRamp;
        OnePoleSection filter;

        // A new rate ends the glide at its target, and the filter goes there with it: left where
        // the cut-short glide had got to, it would ignore a setting made just before (a state
        // restored before the host's first prepareToPlay at another rate).
        void setSampleRate (float rate, int rampLength) noexcept
        {
            cutoffRamp.setLength (rampLength);
            filter.cutoff = cutoffRamp.target;
            filter.setSampleRate (rate);
        }

        void followRamp() noexcept
        {
            if (cutoffRamp.stepsLeft > 0)
                filter.setCutoff (cutoffRamp.next());
        }

        void process (float* samples, int numSamples) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
                samples[i] = filter.processLowPass (samples[i]);

            // a NaN or Inf that got in would otherwise stay in the state for good
            clearIfNotFinite (filter.state);
        }
    };

    // Sets a work buffer to the given size, cleared. Memory is kept when it shrinks, so a later
    // block no longer than one seen before never allocates.
    inline void resizeWorkBuffer (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
    {
        buffer.setSize (numChannels, juce::jmax (0, numSamples), false, true, true);
        buffer.clear();
    }

    // The samples of a block that can be processed: never more than the buffer holds.
    inline int usableSamples (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
    {
        return juce::jlimit (0, buffer.getNumSamples(), numSamples);
    }

    // out = out x dryLevel + wet
    inline void mixDryAndWet (float* out, const float* wet, float dryLevel, int numSamples) noexcept
    {
        if (numSamples <= 0)
            return;

        juce::FloatVectorOperations::multiply (out, dryLevel, numSamples);
        juce::FloatVectorOperations::add (out, wet, numSamples);
    }

    // Multiplies by a gain, skipped at exactly 1, a clear at 0.
    inline void applyGainUnlessUnity (float* samples, float gain, int numSamples) noexcept
    {
        if (numSamples <= 0 || gain == 1.0f)
            return;

        if (gain == 0.0f)
            juce::FloatVectorOperations::clear (samples, numSamples);
        else
            juce::FloatVectorOperations::multiply (samples, gain, numSamples);
    }
}
