#pragma once

#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/EffectDsp.h"

namespace velk
{
    // Output stage of the Delay and the Reverse delay: the block's delayed signal is damped by a
    // one-pole low-pass (when damping is on), scaled, given its level x pan gain (a linear ramp
    // from the gain of the last audible block) and added to the untouched dry signal.
    // Contract of mixInto:
    // - a delayed signal whose peak stays at or below the threshold is not added: the dry signal
    //   passes bit for bit; the cutoff, level and pan ramps still step, and the gain they reach
    //   becomes the start of the next audible block's ramp; the damping state is cleared.
    // - damping off clears the damping state and leaves the cutoff ramp where it is.
    // The owner sets the three ramps' lengths and targets; all of them step once per block.
    struct DelayWetStage
    {
        OnePoleSection damping;
        LinearRamp cutoffRamp, levelRamp, panRamp;
        float appliedGain = 0.5f;
        bool dampingOn = false;

        void mixInto (float* samples, float* wet, int numSamples, float silenceThreshold, float wetScale) noexcept
        {
            if (numSamples <= 0)
                return;

            const auto range = juce::FloatVectorOperations::findMinAndMax (wet, numSamples);
            const float peak = juce::jmax (-range.getStart(), range.getEnd());

            if (peak > silenceThreshold)
            {
                if (dampingOn)
                {
                    stepCutoff();

                    for (int i = 0; i < numSamples; ++i)
                        wet[i] = damping.processLowPass (wet[i]);

                    // an overflow from a huge input would otherwise stay in the state for good
                    clearIfNotFinite (damping.state);
                }
                else
                {
                    damping.state = 0.0f;
                }

                juce::FloatVectorOperations::multiply (wet, wetScale, numSamples);

                const float gain = levelRamp.next() * panRamp.next();
                stepBlockGain (wet, numSamples, appliedGain, gain);

                juce::FloatVectorOperations::add (samples, wet, numSamples);
            }
            else
            {
                stepCutoff();

                const bool moved = levelRamp.stepsLeft > 0 || panRamp.stepsLeft > 0;
                const float level = levelRamp.next();
                const float pan = panRamp.next();

                if (moved)
                    appliedGain = level * pan;

                damping.state = 0.0f;
            }
        }

    private:
        void stepCutoff() noexcept
        {
            // A ramp too short to step (rates below 2.5 kHz) still hands its target on.
            if (cutoffRamp.stepsLeft > 0 || damping.cutoff != cutoffRamp.target)
                damping.setCutoff (cutoffRamp.next());
        }
    };
}
