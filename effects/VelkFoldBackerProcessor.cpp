/*
 * Clips or folds each channel on its own. A core adds an optional bias, shapes the signal at a
 * threshold, damps it with a low-pass, applies make-up gain per block and mixes it with the dry
 * signal. Threshold, bias, cutoff and dry level glide through ramps that step once per process
 * call.
 */
#include "effects/VelkFoldBackerProcessor.h"

namespace
{
    constexpr double rampSeconds = 0.0004;
}

//==============================================================================
FoldBackerCore::FoldBackerCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    // Blocks of up to 512 samples fit before any resizeBuffers call.
    velk::resizeWorkBuffer (wet, 2, 512);

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);

    for (auto* ramp : { &dry, &threshold, &bias, &damping.cutoffRamp })
        ramp->setLength (length);

    // threshold and cutoff: from 0 to their first values, glides that initialise ends
    threshold.setTarget (1.0f);
    damping.cutoffRamp.setTarget (18000.0f);

    damping.filter.cutoff = 16000.0f;
    damping.filter.setSampleRate (sampleRate);
}

void FoldBackerCore::reset() noexcept
{
    makeUpGain = 1.0f;
    wetLevel = 1.0f;
    previousWetGain = 1.0f;
    foldMode = false;
    biasSign = 1.0f;
    threshold.setTarget (1.0f);
    bias.setTarget (0.0f);
    damping.cutoffRamp.setTarget (18000.0f);
    dry.setTarget (velk::dryAtFullWet());
    damping.filter.state = 0.0f;
}

void FoldBackerCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);

    // The damping ramp gets its length through damping.setSampleRate instead of this loop.
    for (auto* ramp : { &dry, &threshold, &bias })
        ramp->setLength (length);

    damping.setSampleRate (sampleRate, length);
}

void FoldBackerCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wet, 2, numSamples);
}

float FoldBackerCore::shape (float w, float t, bool fold) noexcept
{
    if (! fold)
        return juce::jlimit (-t, t, w);

    // Folding reflects w off ±t with a period of 4t: at t = 1, w = 1.5 gives fmod 0.5 and |0.5 -
    // 2| - 1 = 0.5; w = -1.5 gives fmod -2.5 (sign of the dividend) and |2.5 - 2| - 1 = -0.5.
    if (w > t || w < -t)
        return std::abs (std::abs (std::fmod (w - t, 4.0f * t)) - 2.0f * t) - t;

    return w;
}

void FoldBackerCore::process (float* samples, int numSamples) noexcept
{
    // Threshold and bias step once per block, so they hold constant across the samples of a block.
    const float t = threshold.next();
    const float b = bias.next();

    float* w = wet.getWritePointer (0);

    if (numSamples > 0)
    {
        if (b != 0.0f)
        {
            const float offset = biasSign * b;

            for (int i = 0; i < numSamples; ++i)
            {
                const float x = samples[i];
                // With a bias, samples within ±0.01 become 0 instead of taking the offset, so near
                // silence gets no DC shift.
                w[i] = (x > 0.01f || x < -0.01f) ? x + offset : 0.0f;
            }
        }
        else
        {
            juce::FloatVectorOperations::copy (w, samples, numSamples);
        }

        if (foldMode)
        {
            for (int i = 0; i < numSamples; ++i)
                w[i] = shape (w[i], t, true);
        }
        else
        {
            // Hard clip in one vector pass, the same result as shape with fold false.
            juce::FloatVectorOperations::clip (w, w, -t, t, numSamples);
        }
    }

    // The damping filter, gain step and dry mix run even on empty blocks, which keeps their ramps
    // on the per-block schedule.
    damping.followRamp();
    damping.process (w, numSamples);

    const float wetGain = makeUpGain * wetLevel;
    velk::stepBlockGain (w, numSamples, previousWetGain, wetGain);

    velk::mixDryAndWet (samples, w, dry.next(), numSamples);
}

//==============================================================================
// Its ramps move once per block, empty blocks included.
VelkFoldBackerProcessor::VelkFoldBackerProcessor() : StereoCoreEffect (EmptyBlocks::process) {}

VelkFoldBackerProcessor::~VelkFoldBackerProcessor() = default;

std::unique_ptr<FoldBackerCore> VelkFoldBackerProcessor::createCore (int, float rate) const
{
    return std::make_unique<FoldBackerCore> (rate);
}

void VelkFoldBackerProcessor::setControl (int index, float v)
{
    // Both cores get every control, so the two channels share their settings.
    forEachCore ([index, v] (FoldBackerCore& core)
    {
        switch (index)
        {
            case 0: core.threshold.setTarget (thresholdForKnob (v)); break;
            case 1: core.bias.setTarget (biasForKnob (v)); break;
            case 2: core.damping.cutoffRamp.setTarget (velk::hiDampCutoff (v)); break;
            case 3: core.makeUpGain = velk::makeUpGainKnob (v); break;
            case 4: velk::setDryWet (core.dry, core.wetLevel, v); break;
            case 5: core.foldMode = v > 0.0f; break;
            // The button on makes the offset negative.
            case 6: core.biasSign = v > 0.0f ? -1.0f : 1.0f; break;
            default: break;
        }
    });
}

void VelkFoldBackerProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore (0)->process (buffer.getWritePointer (0), numSamples);
    getCore (1)->process (buffer.getWritePointer (1), numSamples);
}
