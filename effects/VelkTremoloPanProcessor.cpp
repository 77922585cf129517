/*
 * Builds a tremolo from two TremoloPanCore objects, one per channel. Each core reads per-sample
 * LFO phases from the caller and scales its input by 1 minus the LFO pull times a ramped depth. It
 * then multiplies by 1.3, steps its wet gain and mixes with a ramped dry level. Rate and Width are
 * handled by setRateOrWidth; the other knobs pass through the knob law to both cores.
 */
#include "effects/VelkTremoloPanProcessor.h"

#include "engine/VelkFxProcessorBase.h"

namespace
{
    constexpr double dryK = 0.0004;
    constexpr double modK = 0.01;
    constexpr float wetScale = 1.3f;
}

//==============================================================================
TremoloPanCore::TremoloPanCore (float rate)
{
    // An unusable rate falls back to 44100 Hz.
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;
    velk::resizeWorkBuffer (work, 1, 512);

    // Fully wet from the start; the depth glides in.
    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, dryK));
    modRamp.setLength (LinearRamp::lengthFor (sampleRate, modK));
    modRamp.setTarget (1.0f);
}

void TremoloPanCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, dryK));
    modRamp.setLength (LinearRamp::lengthFor (sampleRate, modK));
}

void TremoloPanCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (work, 1, numSamples);
}

void TremoloPanCore::setDryWet (float v) noexcept
{
    velk::setDryWet (dryRamp, wetLevel, v);
}

float TremoloPanCore::pull (float phase, float s) noexcept
{
    // Before shaping, g runs 0..1: 1 at phase 0.25 and 0 at phase 0.75.
    float g = 0.5f * std::sin (2.0f * 3.1415927f * phase) + 0.5f;

    if (s > 1.0f)
    {
        // A shape above 1 lifts g and clips it at 1, flattening the top: with shape 2, phase 0
        // gives 0.5 x 2 = 1.
        g *= s;
        if (g > 1.0f)
            g = 1.0f;
    }

    return g;
}

void TremoloPanCore::process (float* samples, const float* phases, int numSamples) noexcept
{
    if (numSamples <= 0 || numSamples > work.getNumSamples())
        return;

    // Depth is read once per block and used for every sample in it.
    depth = modRamp.next();
    float* w = work.getWritePointer (0);

    for (int k = 0; k < numSamples; ++k)
        w[k] = (1.0f - pull (phases[k], shape) * depth) * samples[k];

    juce::FloatVectorOperations::multiply (w, wetScale, numSamples);

    const float wetGain = gain * wetLevel;
    velk::stepBlockGain (w, numSamples, previousWetGain, wetGain);

    velk::mixDryAndWet (samples, w, dryRamp.next(), numSamples);
}

//==============================================================================
VelkTremoloPanProcessor::VelkTremoloPanProcessor() : LfoStereoEffect (velk::modlaw::tremoloRates, false) {}

VelkTremoloPanProcessor::~VelkTremoloPanProcessor() = default;

std::unique_ptr<TremoloPanCore> VelkTremoloPanProcessor::createCore (int, float rate) const
{
    return std::make_unique<TremoloPanCore> (rate);
}

void VelkTremoloPanProcessor::setControl (int index, float value)
{
    // A true result means the rate or Width control took the index, and the cores are left alone.
    if (setRateOrWidth (index, value))
        return;

    const float v = velk::modlaw::knob (value);

    forEachCore ([index, v] (TremoloPanCore& core)
    {
        switch (index)
        {
            case 1: core.setDepthTarget (velk::modlaw::tremoloDepth (v)); break;
            case 2: core.setShape (velk::modlaw::tremoloShape (v)); break;
            case 3: core.setGain (velk::gainKnob (v)); break;
            case 4: core.setDryWet (v); break;
            default: break;
        }
    });
}

void VelkTremoloPanProcessor::resetControls()
{
    // Full depth, a plain sine, no gain, fully wet.
    setParameter (1, 1.0f);
    setParameter (2, 0.0f);
    setParameter (3, 0.0f);
    setParameter (4, 1.0f);
}
