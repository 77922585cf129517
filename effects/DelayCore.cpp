/*
 * One channel of the Delay. The knob setters turn 0..1 values into ramp targets through the velk
 * laws, and every time-related change passes through updateDelayTime, which retargets the time
 * glide and dips the feedback. Each process call steps the feedback, dip and time ramps once. The
 * smoother turns the block's time into a per-sample time, and the loop reads the line, feeds the
 * read back through the DC blocker together with the input, and collects the delayed signal. The
 * wet stage then adds that signal to the samples.
 */
#include "effects/DelayCore.h"

#include "effects/DelayTime.h"
#include "effects/DynamicsDsp.h"

namespace
{
    constexpr double timeK = 0.0001;
    constexpr double panK = 0.0004;
    constexpr double feedbackK = 0.0004;
    constexpr double dipK = 0.0006;
    constexpr double levelK = 0.0004;
    constexpr double cutoffK = 0.0004;

    constexpr float lineSeconds = 5.0f;
    constexpr float dipDepth = 0.83f;
    constexpr float wetScale = 1.2f;
    constexpr float silenceThreshold = 3e-6f;
    constexpr float topCutoff = 18000.0f;
}

DelayCore::DelayCore (bool isLeft, float rate)
    : leftSide (isLeft)
{
    // An unusable rate falls back to 44.1 kHz, so the line length and the coefficients stay
    // finite.
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;

    wetBuffer.clear();
    timeBuffer.clear();

    wetStage.damping.setSampleRate (sampleRate);
    wetStage.damping.setCutoff (topCutoff);

    // Every ramp from 0 to its first value: glides that the effect's initialise ends as a rate
    // change does, so a first selection sounds the same at every rate.
    setRampLengths();
    timeRamp.setTarget (0.5f);
    wetStage.panRamp.setTarget (0.707f);
    feedbackRamp.setTarget (0.5f);
    dip.ramp.setTarget (1.0f);
    wetStage.levelRamp.setTarget (0.5f);
    wetStage.cutoffRamp.setTarget (topCutoff);

    smoother.setSampleRate (sampleRate);
    prepareDelayLine();
    // With the knob at 0.5 and sync off, this aims the time at freeDelaySeconds (0.5), about 0.17
    // s, and starts the dip.
    updateDelayTime();
}

void DelayCore::setRampLengths()
{
    timeRamp.setLength (LinearRamp::lengthFor (sampleRate, timeK));
    wetStage.panRamp.setLength (LinearRamp::lengthFor (sampleRate, panK));
    feedbackRamp.setLength (LinearRamp::lengthFor (sampleRate, feedbackK));
    dip.ramp.setLength (LinearRamp::lengthFor (sampleRate, dipK));
    wetStage.levelRamp.setLength (LinearRamp::lengthFor (sampleRate, levelK));
    wetStage.cutoffRamp.setLength (LinearRamp::lengthFor (sampleRate, cutoffK));
}

void DelayCore::setSampleRate (float rate)
{
    // An unusable rate is ignored: the old rate, line and ramps stay.
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    wetStage.damping.setSampleRate (rate);
    setRampLengths();
    prepareDelayLine();
    smoother.setSampleRate (rate);
}

void DelayCore::prepareDelayLine()
{
    // At 44.1 kHz the line is floor(5 x 44100) = 220500 samples.
    line.setLength (velk::DelayLine::lengthFor (lineSeconds, sampleRate));
    tap.state = 0.0f;
    smoother.smoothed = 0.0f;
}

void DelayCore::updateDelayTime()
{
    // Synced example: knob 0.5 selects row 13 - 6 = 7, which gives 30 / 120 = 0.25 s at 120 BPM.
    const float t = syncOn ? velk::syncedDelaySeconds (timeKnob, tempo) : velk::freeDelaySeconds (timeKnob);

    // An unchanged time does not retarget the glide, so a repeated tempo report does not restart
    // it.
    if (t != timeRamp.target)
        timeRamp.setTarget (t);

    // The dip starts on every call, even when the time has not changed, unless it is already
    // heading to 0.83.
    dip.start (dipDepth);
}

void DelayCore::reset()
{
    syncOn = false;
    wetStage.dampingOn = false;
    // The cached delay and coefficient are forgotten, so the next read recomputes them from its
    // time.
    tap.forgetTime();
    timeKnob = 0.5f;
    wetStage.appliedGain = 0.5f;
    updateDelayTime();

    // Nothing of the old audio stays to be heard when the delay is selected again.
    line.clear();
    tap.state = 0.0f;
    dcBlocker.clear();
    wetStage.damping.state = 0.0f;

    // The targets of knobs at 0.5 with damping and sync off.
    feedbackRamp.setTarget (velk::delayFeedbackGain (0.5f));
    wetStage.cutoffRamp.setTarget (topCutoff);
    wetStage.panRamp.setTarget (approxSqrt (0.5f));
    wetStage.levelRamp.setTarget (0.5f);
}

void DelayCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wetBuffer, 1, numSamples);
    velk::resizeWorkBuffer (timeBuffer, 1, numSamples);
}

void DelayCore::setTimeKnob (float x)
{
    timeKnob = x;
    updateDelayTime();
}

void DelayCore::setFeedbackKnob (float x) { feedbackRamp.setTarget (velk::delayFeedbackGain (x)); }

void DelayCore::setDampingKnob (float x)
{
    wetStage.dampingOn = x > 0.0f;
    wetStage.cutoffRamp.setTarget (velk::dampingCutoffHz (x, topCutoff));
}

// The left core mirrors the knob: pan 0.2 gives the left core about 0.89 and the right about 0.45.
void DelayCore::setPanKnob (float x) { wetStage.panRamp.setTarget (approxSqrt (leftSide ? 1.0f - x : x)); }

void DelayCore::setLevelKnob (float x) { wetStage.levelRamp.setTarget (x); }

void DelayCore::setSync (bool on)
{
    syncOn = on;
    updateDelayTime();
}

void DelayCore::setTempo (float bpm)
{
    tempo = bpm;
    updateDelayTime();
}

void DelayCore::process (float* samples, int numSamples)
{
    if (numSamples <= 0)
        return;

    // Memory grows only for a block longer than any seen before.
    if (numSamples > wetBuffer.getNumSamples() || numSamples > timeBuffer.getNumSamples())
        resizeBuffers (numSamples);

    // Each ramp steps once per block, so the whole block uses one feedback gain and one dip
    // factor.
    const float feedback = feedbackRamp.next();
    const float dipFactor = dip.nextBlock();
    const float time = timeRamp.next();

    float* times = timeBuffer.getWritePointer (0);
    float* wet = wetBuffer.getWritePointer (0);

    smoother.fill (times, numSamples, time);

    for (int i = 0; i < numSamples; ++i)
    {
        // The read comes before the write, so the tap sees the line as it was before this sample.
        const float y = tap.read (line, times[i], sampleRate);
        const float o = dcBlocker.process (feedback * y * dipFactor);
        // The feedback path is undamped; only the signal handed to the wet stage is filtered.
        line.write (o + samples[i]);
        wet[i] = y;
    }

    // A delayed signal whose peak is at or below 3e-6 leaves the samples untouched.
    wetStage.mixInto (samples, wet, numSamples, silenceThreshold, wetScale);
}
