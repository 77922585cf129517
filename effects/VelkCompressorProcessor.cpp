/*
 * Runs a separate compressor on each channel. Each block is rectified into a work buffer, and a
 * peak envelope follows it. A gain derived from the threshold and ratio is then smoothed with
 * separate attack and release coefficients, before a make-up ramp that steps once per block. The
 * control setters recompute the derived exponent, gain factor and coefficients at once, so these
 * stay in step with the stored knob values.
 */
#include "effects/VelkCompressorProcessor.h"
#include "effects/DynamicsDsp.h"

namespace
{
    // Time in seconds for the make-up gain ramp, turned into a ramp length at the current rate.
    constexpr double makeUpRampSeconds = 0.0004;
}

//==============================================================================
CompressorCore::CompressorCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    updateTimeCoefficients();
    velk::resizeWorkBuffer (rectified, 2, 512);
    makeUp.setLength (LinearRamp::lengthFor (sampleRate, makeUpRampSeconds));
    makeUp.setTarget (1.0f);
}

void CompressorCore::reset() noexcept
{
    // controls back to their neutral state; the detector keeps its envelope
    smoothedGain = 1.0f;
    // With ratio 1 the exponent is 0 and gainFactor is 1, so the target gain is 1 above the
    // threshold too: there is no compression until the controls are set again.
    unityGain = 1.0f;
    threshold = 1.9952623f;
    ratio = 1.0f;
    inverseRatio = 1.0f;
    exponent = 0.0f;
    gainFactor = 1.0f;
    attackSeconds = 0.0017138978f; // knob 0.3
    releaseMs = 24.506371f;        // knob 0.3
    updateTimeCoefficients();
    makeUp.setTarget (1.0f);
}

void CompressorCore::setSampleRate (float rate) noexcept
{
    // The attack and release keep their times, not their per-sample coefficients: a release
    // set to 70.7 ms must not act as 32.5 ms after the host moves from 44.1 to 96 kHz.
    sampleRate = rate;
    updateTimeCoefficients();
    makeUp.setLength (LinearRamp::lengthFor (sampleRate, makeUpRampSeconds));
}

void CompressorCore::updateTimeCoefficients() noexcept
{
    // 4.605 as the detector always used, not ln 100
    attackCoefficient = std::exp (-4.605f / (sampleRate * attackSeconds));
    // Over one release time, the gap to the target shrinks by the factor exp(-4.605) at any rate;
    // for example, at 44.1 kHz a 24.5 ms release spans about 1081 samples.
    releaseCoefficient = std::exp (-4.605f / (sampleRate * releaseMs / 1000.0f));
    // The detector lets go four times faster than the gain, because its time is a quarter of the
    // release.
    detectorReleaseCoefficient = std::exp (-4.605f / (sampleRate * releaseMs * 0.25f / 1000.0f));
}

void CompressorCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (rectified, 2, numSamples);
}

void CompressorCore::updateGainFactor() noexcept
{
    // Above the threshold the gain is (threshold / envelope) to the power (1 - 1/ratio), times
    // unityGain; with ratio 2 and an envelope four times the threshold, that gives 0.5.
    gainFactor = std::pow (threshold, 1.0f - inverseRatio) * unityGain;
}

float CompressorCore::ratioForKnob (float v) noexcept
{
    // Knob 0 gives a curve of 0 and so a ratio of 1.
    const float curve = std::log (1.0f + 100.0f * 0.92f * (std::exp (velk::ln20 * v) - 1.0f) / 19.0f);
    return 1.0f / (1.0f - curve / 4.6151204f);
}

float CompressorCore::attackSecondsForKnob (float v) noexcept
{
    // Knob 0 gives about 0.3 ms, 0.3 gives 1.71 ms, and 1 gives 100 ms.
    return std::exp (5.8091431f * v - 1.2039728f) / 1000.0f;
}

float CompressorCore::releaseMsForKnob (float v) noexcept
{
    // Knob 0 gives 5 ms, 0.3 gives about 24.5 ms, and 1 gives about 1000 ms.
    return std::exp (5.2983174f * v + 1.6094379f);
}

void CompressorCore::setThreshold (float v) noexcept
{
    threshold = velk::thresholdKnob (v);
    updateGainFactor();
}

void CompressorCore::setRatio (float v) noexcept
{
    ratio = ratioForKnob (v);
    inverseRatio = 1.0f / ratio;
    exponent = inverseRatio - 1.0f;
    updateGainFactor();
}

void CompressorCore::setAttack (float v) noexcept
{
    attackSeconds = attackSecondsForKnob (v);
    updateTimeCoefficients();
}

void CompressorCore::setRelease (float v) noexcept
{
    releaseMs = releaseMsForKnob (v);
    updateTimeCoefficients();
}

void CompressorCore::setMakeUp (float v) noexcept
{
    makeUp.setTarget (velk::makeUpGainKnob (v));
}

void CompressorCore::process (float* samples, int numSamples) noexcept
{
    if (numSamples > 0)
    {
        float* r = rectified.getWritePointer (0);
        juce::FloatVectorOperations::abs (r, samples, numSamples);
        // The small offset keeps every level above zero.
        juce::FloatVectorOperations::add (r, 1.0e-9f, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const float level = r[i];

            // The envelope takes peaks at once, and on falls it decays toward the level with the
            // detector coefficient.
            if (level >= envelope)
                envelope = level;
            else
                envelope = level + (envelope - level) * detectorReleaseCoefficient;

            const float target = envelope > threshold ? std::pow (envelope, exponent) * gainFactor : unityGain;

            // A falling target, meaning more reduction, glides with the attack coefficient; a
            // rising one glides with the release coefficient.
            if (smoothedGain > target)
                smoothedGain = target + (smoothedGain - target) * attackCoefficient;
            else
                smoothedGain = target + (smoothedGain - target) * releaseCoefficient;

            samples[i] *= smoothedGain;
        }

        // a NaN or Inf input must not hold the detector or the gain for good
        velk::clearIfNotFinite (envelope);
        if (! std::isfinite (smoothedGain))
            smoothedGain = unityGain;
    }

    // the make-up ramp moves once per block, also for an empty one
    const float makeUpGain = makeUp.next();

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (samples, makeUpGain, numSamples);
}

//==============================================================================
// Its make-up ramp moves once per block, empty blocks included.
VelkCompressorProcessor::VelkCompressorProcessor() : StereoCoreEffect (EmptyBlocks::process) {}

VelkCompressorProcessor::~VelkCompressorProcessor() = default;

std::unique_ptr<CompressorCore> VelkCompressorProcessor::createCore (int, float rate) const
{
    return std::make_unique<CompressorCore> (rate);
}

void VelkCompressorProcessor::setControl (int index, float v)
{
    forEachCore ([index, v] (CompressorCore& core)
    {
        switch (index)
        {
            case 0: core.setThreshold (v); break;
            case 1: core.setRatio (v); break;
            case 2: core.setAttack (v); break;
            case 3: core.setRelease (v); break;
            case 4: core.setMakeUp (v); break;
            default: break;
        }
    });
}

void VelkCompressorProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Channels 0 and 1 each have their own core; with EmptyBlocks::process both are called on an
    // empty block, so each make-up ramp still steps.
    getCore (0)->process (buffer.getWritePointer (0), numSamples);
    getCore (1)->process (buffer.getWritePointer (1), numSamples);
}
