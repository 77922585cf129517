#include "effects/EnvDelayCore.h"

#include <cmath>
#include "effects/DelayTime.h"
#include "effects/DynamicsDsp.h"
#include "effects/EffectDsp.h"
#include "engine/VelkFxProcessorBase.h"

namespace
{
    constexpr double rampK = 0.0004; // all five ramps

    constexpr float lineSeconds = 5.0f;
    constexpr float dipDepth = 0.77f;
    constexpr float wetScale = 1.2f;
    constexpr float shortestTime = 0.03f;
    constexpr float longestTime = 0.99f;
}

EnvDelayCore::EnvDelayCore (bool isLeft, float rate)
    : leftSide (isLeft)
{
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;

    wetBuffer.clear();
    timeBuffer.clear();

    // Every ramp from 0 to its first value: glides that the effect's initialise ends as a rate
    // change does, so a first selection sounds the same at every rate.
    setRampLengths();
    timeRamp.setTarget (0.3f);
    panRamp.setTarget (0.707f);
    feedbackRamp.setTarget (0.5f);
    dip.ramp.setTarget (1.0f);
    levelRamp.setTarget (0.5f);

    smoother.setSampleRate (sampleRate);
    prepareDelayLine();
    timeKnob = 0.499f;
    updateDelayTime();
}

void EnvDelayCore::setRampLengths()
{
    const int length = LinearRamp::lengthFor (sampleRate, rampK);

    for (auto* ramp : { &timeRamp, &panRamp, &feedbackRamp, &dip.ramp, &levelRamp })
        ramp->setLength (length);
}

void EnvDelayCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    setRampLengths();
    smoother.setSampleRate (rate);
    prepareDelayLine();
}

void EnvDelayCore::prepareDelayLine()
{
    line.setLength (velk::DelayLine::lengthFor (lineSeconds, sampleRate));
    smoother.smoothed = 0.0f;
}

void EnvDelayCore::updateDelayTime()
{
    const float t = syncOn ? velk::syncedDelaySeconds (timeKnob, tempo) : velk::freeDelaySeconds (timeKnob);

    if (t != timeRamp.target)
        timeRamp.setTarget (t);

    dip.start (dipDepth);
}

void EnvDelayCore::reset()
{
    syncOn = false;
    tap.forgetTime();
    tap.state = 0.0f;
    timeKnob = 0.5f;
    appliedGain = 0.5f;
    line.clear();
    dcBlocker.clear(); // nothing of the old audio stays to be heard
    updateDelayTime();

    // The targets of knobs at 0.5 with sync off; the envelope waits for its knob again.
    feedbackRamp.setTarget (velk::delayFeedbackGain (0.5f));
    envelopeAmount = 0.0f;
    envelopeSign = 1.0f;
    panRamp.setTarget (approxSqrt (0.5f));
    levelRamp.setTarget (0.5f);
}

void EnvDelayCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wetBuffer, 1, numSamples);
    velk::resizeWorkBuffer (timeBuffer, 1, numSamples);
}

void EnvDelayCore::setTimeKnob (float x)
{
    timeKnob = x;
    updateDelayTime();
}

void EnvDelayCore::setEnvelopeKnob (float x) { envelopeAmount = (std::exp (x * 2.9957323f) - 1.0f) / 19.0f; }

void EnvDelayCore::setFeedbackKnob (float x) { feedbackRamp.setTarget (velk::delayFeedbackGain (x)); }

void EnvDelayCore::setPanKnob (float x) { panRamp.setTarget (approxSqrt (leftSide ? 1.0f - x : x)); }

void EnvDelayCore::setLevelKnob (float x) { levelRamp.setTarget (x); }

void EnvDelayCore::setSync (bool on)
{
    syncOn = on;
    updateDelayTime();
}

void EnvDelayCore::setEnvelopeShortens (bool on) { envelopeSign = on ? -1.0f : 1.0f; }

void EnvDelayCore::setTempo (float bpm)
{
    tempo = bpm;
    updateDelayTime();
}

void EnvDelayCore::process (float* samples, int numSamples, float envelope)
{
    if (numSamples <= 0)
        return;

    if (numSamples > wetBuffer.getNumSamples() || numSamples > timeBuffer.getNumSamples())
        resizeBuffers (numSamples);

    const float feedback = feedbackRamp.next();
    const float baseTime = timeRamp.next();

    // The read index comes from this time: an infinite level times an amount of 0 would be NaN,
    // and a NaN index reads anywhere. A level that is not finite counts as silence, and NaN
    // cannot pass the limits.
    if (! std::isfinite (envelope))
        envelope = 0.0f;

    float tau = envelope * envelopeAmount * envelopeSign + baseTime;

    if (! (tau <= longestTime))
        tau = longestTime;
    if (! (tau >= shortestTime))
        tau = shortestTime;

    targetTime = tau;

    velk::clearIfNotFinite (smoother.smoothed);

    float* times = timeBuffer.getWritePointer (0);
    float* wet = wetBuffer.getWritePointer (0);

    smoother.fill (times, numSamples, tau);

    const float dipFactor = dip.nextBlock();

    for (int i = 0; i < numSamples; ++i)
    {
        const float y = tap.read (line, times[i], sampleRate);
        const float o = dcBlocker.process (feedback * y * dipFactor);
        line.write (o + samples[i]);
        wet[i] = y;
    }

    velk::clearIfNotFinite (tap.state);
    velk::clearIfNotFinite (dcBlocker.previousInput);
    velk::clearIfNotFinite (dcBlocker.previousOutput);

    juce::FloatVectorOperations::multiply (wet, wetScale, numSamples);

    const float gain = levelRamp.next() * panRamp.next();
    velk::stepBlockGain (wet, numSamples, appliedGain, gain);

    juce::FloatVectorOperations::add (samples, wet, numSamples);
}
