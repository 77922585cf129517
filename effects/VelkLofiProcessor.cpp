/*
 * Runs one channel of the lofi effect: each block the signal is doubled, rounded to a step taken
 * from the amount plus the LFO value left by the previous block, low-passed, halved, given the wet
 * gain and mixed with the restored dry signal. The processor makes one core per channel and sends
 * knobs 1 to 4 to every core once the shared rate and width controls have been handled.
 */
#include "effects/VelkLofiProcessor.h"

namespace
{
    constexpr double rampSeconds = 0.0004;
    constexpr double depthRampSeconds = 0.01;
}

//==============================================================================
LofiCore::LofiCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    // A non-positive rate falls back to 44100 Hz above, and this 512-sample work buffer serves
    // until resizeBuffers is called.
    velk::resizeWorkBuffer (wet, 1, 512);

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
    amount.setLength (length);
    dry.setLength (length);
    damping.cutoffRamp.setLength (length);
    depth.setLength (LinearRamp::lengthFor (sampleRate, depthRampSeconds));

    // the cutoff: from 0 to its first value, a glide that initialise ends
    damping.cutoffRamp.setTarget (18000.0f);
    damping.filter.cutoff = 18000.0f;
    damping.filter.setSampleRate (sampleRate);
}

LofiCore::~LofiCore() = default;

void LofiCore::reset() noexcept
{
    modulationValue = 0.0f;
    gain = 1.0f;
    wetLevel = 1.0f;
    previousWetGain = 1.0f;
    modulationDepth = 1.0f;
    depth.setTarget (0.0f);
    amount.setTarget (0.0f);
    damping.cutoffRamp.setTarget (18000.0f);
    dry.setTarget (velk::dryAtFullWet());
    damping.filter.state = 0.0f;
}

void LofiCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
    damping.setSampleRate (sampleRate, length);
    dry.setLength (length);
    amount.setLength (length);
    depth.setLength (LinearRamp::lengthFor (sampleRate, depthRampSeconds));
}

void LofiCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wet, 1, numSamples);
}

float LofiCore::stepFor (float f) noexcept
{
    if (f < 0.0f)
        return 0.00010001659f;

    // Linear in f, about 0.8999 f + 0.0001: f = 0 gives about 0.0001, f = 0.5 about 0.45, and f >=
    // 1 the largest step, 0.9. A negative f gets the same tiny step as 0.
    return 1.0f - (juce::jmin (1.0f, f) * -0.8998999596f + 0.9998999834f);
}

void LofiCore::process (float* samples, const float* phases, int numSamples) noexcept
{
    // Amount, depth and dry each advance once per block, even when numSamples is 0.
    const float a = amount.next();
    const float m = modulationValue;

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (samples, 2.0f, numSamples);

    const float d = depth.next();
    modulationDepth = d;

    float* w = wet.getWritePointer (0);

    if (numSamples > 0)
    {
        // m is the modulation value from the end of the previous block, so the sweep changes the
        // step only between blocks.
        const float q = stepFor (a + m);

        for (int i = 0; i < numSamples; ++i)
        {
            // Triangle of the phase, 0 at phases 0 and 1 and 1 at 0.5. Phase 0.25 gives t = 0.5
            // and a modulation value of 0.25 d.
            const float t = 1.0f - 2.0f * std::abs (phases[i] - 0.5f);
            modulationValue = t * t * d;
            w[i] = std::round (samples[i] / q) * q;
        }
    }

    damping.followRamp();
    damping.process (w, numSamples);

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (w, 0.5f, numSamples);

    const float wetGain = gain * wetLevel;
    velk::stepBlockGain (w, numSamples, previousWetGain, wetGain);

    // Undoes the doubling, so the dry signal mixed below is the input as it came in.
    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (samples, 0.5f, numSamples);

    velk::mixDryAndWet (samples, w, dry.next(), numSamples);
}

//==============================================================================
VelkLofiProcessor::VelkLofiProcessor()
    : LfoStereoEffect (velk::modlaw::lofiRates, false, 0.3f, EmptyBlocks::process)
{
}

VelkLofiProcessor::~VelkLofiProcessor() = default;

std::unique_ptr<LofiCore> VelkLofiProcessor::createCore (int, float rate) const
{
    return std::make_unique<LofiCore> (rate);
}

void VelkLofiProcessor::setControl (int index, float v)
{
    // setRateOrWidth handles the shared controls and returns true for them. Indices other than 1
    // to 4 fall through to default and are ignored.
    if (setRateOrWidth (index, v))
        return;

    forEachCore ([index, v] (LofiCore& core)
    {
        switch (index)
        {
            case 1: core.depth.setTarget (depthForKnob (v)); break;
            case 2: core.amount.setTarget (velk::expKnob (v)); break;
            case 3: core.damping.cutoffRamp.setTarget (velk::hiDampCutoff (v)); break;
            case 4: velk::setDryWet (core.dry, core.wetLevel, v); break;
            default: break;
        }
    });
}
