/*
 * Builds and runs one channel of the swept-delay effects from a fixed voicing. The constructor and
 * setSampleRate derive the ramp lengths, filter rates, line length and delay spans from the rate.
 * process advances the ramps once per block and puts the finite, optionally low-passed input into
 * the work buffer. The law-specific sweep loop then reads and refills the line, and the wet result
 * is scaled and mixed with the dry signal.
 */
#include "effects/SweptDelayCore.h"

#include "engine/VelkFxProcessorBase.h"
#include "effects/DynamicsDsp.h"
#include "effects/ModulationLaws.h"

namespace
{
    // Ramp time constants in seconds, which setRampLengths turns into lengths at the current rate;
    // the Mod ramp's constant comes from the voicing.
    constexpr double dryK = 0.0004;
    constexpr double feedbackK = 0.0004;
    constexpr double delayTimeK = 0.001;

    constexpr float startDry = 0.707f;
    constexpr float startDepth = 0.5f;
}

// law, line s, base s, sweep s, offset s, feedback high-pass Hz, input low-pass Hz, saturation,
// wet factor, Mod ramp k, feedback and delay time a new core glides to
const SweptDelayCore::Voicing SweptDelayCore::chorus {
    Law::chorus, 0.1f, 0.007f, 0.015f, 0.0f, 60.0f, 8000.0f, false, 1.3f, 0.01, 0.0f, 0.0f
};

const SweptDelayCore::Voicing SweptDelayCore::flanger {
    Law::flanger, 0.5f, 0.002f, 0.007f, 0.008f, 80.0f, 0.0f, false, 1.2f, 0.0004, 0.5f, 0.0f
};

const SweptDelayCore::Voicing SweptDelayCore::comb {
    Law::comb, 0.1f, 0.0f, 0.0f, 0.0f, 80.0f, 0.0f, true, 1.2f, 0.01, 0.5f, 0.0094868345f
};

SweptDelayCore::SweptDelayCore (const Voicing& v, float rate)
    : voicing (v)
{
    // Every length and coefficient below is computed from this rate, so a rate that isUsableRate
    // rejects becomes 44100.
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;

    velk::resizeWorkBuffer (work, 1, 512);

    feedbackHighPass.cutoff = voicing.feedbackCutoff;
    feedbackHighPass.setSampleRate (sampleRate);
    inputLowPass.cutoff = voicing.inputCutoff > 0.0f ? voicing.inputCutoff : 1000.0f;
    inputLowPass.setSampleRate (sampleRate);

    // From 0 to the first dry level, depth, feedback and time: glides that the effect's
    // initialise ends as a rate change does.
    setRampLengths();
    dryRamp.setTarget (startDry);
    modRamp.setTarget (startDepth);
    feedbackRamp.setTarget (voicing.feedbackAtStart);
    delayTimeRamp.setTarget (voicing.delayTimeAtStart);

    // The line length follows the voicing's lineSeconds at this rate, for example 0.1 s for Chorus
    // and Comb and 0.5 s for Flanger.
    line.setLength (velk::DelayLine::lengthFor (voicing.lineSeconds, sampleRate));
    updateSpans();
}

void SweptDelayCore::setRampLengths()
{
    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, dryK));
    feedbackRamp.setLength (LinearRamp::lengthFor (sampleRate, feedbackK));
    modRamp.setLength (LinearRamp::lengthFor (sampleRate, voicing.modK));
    delayTimeRamp.setLength (LinearRamp::lengthFor (sampleRate, delayTimeK));
}

void SweptDelayCore::updateSpans() noexcept
{
    // Spans at 44.1 kHz are base 308.7 and sweep 661.5 samples for Chorus, and base 88.2, sweep
    // 308.7 and offset 352.8 samples for Flanger.
    baseDelay = voicing.baseSeconds * sampleRate;
    sweepSpan = voicing.sweepSeconds * sampleRate;
    offsetSpan = voicing.offsetSeconds * sampleRate;
}

void SweptDelayCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    feedbackHighPass.setSampleRate (rate);
    inputLowPass.setSampleRate (rate);
    setRampLengths();

    line.setLength (velk::DelayLine::lengthFor (voicing.lineSeconds, rate));
    tap.state = 0.0f; // the emptied line must not be read against an old interpolation state
    updateSpans();
}

void SweptDelayCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (work, 1, numSamples);
}

void SweptDelayCore::reset() noexcept
{
    line.clear();
    tap.state = 0.0f;
    feedbackHighPass.state = 0.0f; // both feed the line: no old audio may return through them
    inputLowPass.state = 0.0f;
    updateSpans();
    gain = 1.0f;
    wetLevel = 0.707f;
    previousWetGain = 0.707f;
}

void SweptDelayCore::setDryWet (float v) noexcept
{
    velk::setDryWet (dryRamp, wetLevel, v);
}

template <SweptDelayCore::Law law>
float SweptDelayCore::delayFor (float t, float depth, float delaySamples) const noexcept
{
    // Chorus at 44.1 kHz with t 1 and depth 0.5 gives 330.75 + 308.7 = 639.45 samples. Flanger
    // with depth 1 and t 0 gives 88.2 + 1 = 89.2. Comb at 10 ms (M 441) gives 44.1 at t 0, and 441
    // at t 1 with depth 1.
    if constexpr (law == Law::chorus)
        return t * t * depth * sweepSpan + baseDelay;
    else if constexpr (law == Law::flanger)
        return (1.0f - depth) * offsetSpan + (t * t * sweepSpan + baseDelay) + 1.0f;
    else
        return t * t * depth * delaySamples * 0.9f + delaySamples * 0.1f;
}

float SweptDelayCore::delayInSamples (float t, float depth, float delaySeconds) const noexcept
{
    // The Comb delay time in samples is computed for every law, but only the Comb law uses it.
    const float m = delaySeconds * sampleRate;

    switch (voicing.law)
    {
        case Law::chorus:  return delayFor<Law::chorus> (t, depth, m);
        case Law::flanger: return delayFor<Law::flanger> (t, depth, m);
        case Law::comb:    break;
    }

    return delayFor<Law::comb> (t, depth, m);
}

template <SweptDelayCore::Law law>
void SweptDelayCore::sweep (float* w, const float* phases, int numSamples, float feedback, float depth, float delaySeconds) noexcept
{
    const float m = delaySeconds * sampleRate;

    for (int k = 0; k < numSamples; ++k)
    {
        // Each sample reads the line before the line is written, and the value read becomes the
        // wet output in place of the input in w.
        const float a = tap.readSwept (line, delayFor<law> (velk::modlaw::triangle (phases[k]), depth, m));

        float s = feedback * a;
        if constexpr (law == Law::comb)
            s = s / (0.28f * s * s + 1.0f);

        const float h = feedbackHighPass.processHighPass (s);
        line.write (h + w[k]);
        w[k] = a;
    }
}

void SweptDelayCore::process (float* samples, const float* phases, int numSamples) noexcept
{
    // A block longer than the work buffer is left untouched, so it stays dry; the effect grows the
    // buffer before such a block reaches this point.
    if (numSamples <= 0 || numSamples > work.getNumSamples())
        return;

    // Each ramp's next is taken once per block, and its value holds for the whole block.
    const float feedback = feedbackRamp.next();
    const float depth = modRamp.next();
    const float delaySeconds = delayTimeRamp.next();

    float* w = work.getWritePointer (0);

    // What enters the line (and the input low-pass) is finite; a NaN or Inf input only spoils
    // its own sample through the dry path.
    for (int k = 0; k < numSamples; ++k)
        w[k] = std::isfinite (samples[k]) ? samples[k] : 0.0f;

    if (voicing.inputCutoff > 0.0f)
        for (int k = 0; k < numSamples; ++k)
            w[k] = inputLowPass.processLowPass (w[k]);

    switch (voicing.law)
    {
        case Law::chorus:  sweep<Law::chorus>  (w, phases, numSamples, feedback, depth, delaySeconds); break;
        case Law::flanger: sweep<Law::flanger> (w, phases, numSamples, feedback, depth, delaySeconds); break;
        case Law::comb:    sweep<Law::comb>    (w, phases, numSamples, feedback, depth, delaySeconds); break;
    }

    // Only absurd finite input can overflow these; start them afresh rather than keep an Inf.
    if (! (std::isfinite (tap.state) && std::isfinite (feedbackHighPass.state) && std::isfinite (inputLowPass.state)))
    {
        tap.state = 0.0f;
        feedbackHighPass.state = 0.0f;
        inputLowPass.state = 0.0f;
    }

    // The voicing's wet factor, for example 1.3 for Chorus, is applied before the gain.
    juce::FloatVectorOperations::multiply (w, voicing.wetScale, numSamples);

    const float wetGain = gain * wetLevel;
    // The wet gain is the Gain control times the wet level that setDryWet sets; previousWetGain is
    // passed with it for the step between blocks.
    velk::stepBlockGain (w, numSamples, previousWetGain, wetGain);

    velk::mixDryAndWet (samples, w, dryRamp.next(), numSamples);
}
