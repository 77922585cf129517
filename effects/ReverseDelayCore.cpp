#include "effects/ReverseDelayCore.h"

#include <cmath>
#include <limits>
#include "effects/DelayTime.h"
#include "effects/DynamicsDsp.h"
#include "engine/VelkFxProcessorBase.h"

namespace
{
    constexpr double timeK = 0.0001;
    constexpr double offsetK = 0.0008;
    constexpr double feedbackK = 0.0004;
    constexpr double panK = 0.0004;
    constexpr double levelK = 0.0004;
    constexpr double cutoffK = 0.0004;
    constexpr double dipK = 0.0006;

    constexpr float lineSeconds = 6.0f;
    constexpr float shortestTime = 0.003f;
    constexpr float longestTime = 1.5f;
    constexpr float dipDepth = 0.83f;
    constexpr float wetScale = 1.3f;
    constexpr float inputSilence = 3e-6f;
    constexpr float outputSilence = 1e-7f;
    constexpr float topCutoff = 18000.0f;
}

ReverseDelayCore::ReverseDelayCore()
{
    timeBuffer.clear();
    reverse.assign ((size_t) longestSegmentFor (sampleRate) + 1, 0.0f);

    highPass.setSampleRate (sampleRate);
    highPass.setCutoff (20.0f);
    wetStage.damping.setSampleRate (sampleRate);
    wetStage.damping.setCutoff (topCutoff);
    timeSmoothing.setSampleRate (44100.0f);
    timeSmoothing.setCutoff (0.3f);

    wetBuffer.clear();

    // Every ramp from 0 to its first value; setSampleRate ends the glides.
    setRampLengths();
    timeRamp.setTarget (0.5f);
    offsetRamp.setTarget (1.0f);
    wetStage.panRamp.setTarget (0.707f);
    feedbackRamp.setTarget (0.5f);
    dip.ramp.setTarget (1.0f);
    wetStage.levelRamp.setTarget (0.5f);
    wetStage.cutoffRamp.setTarget (topCutoff);

    prepareDelayLine();

    // Two half-sine lobes: 0 at 0, 1023 and 2046, 1 at 511.5 and 1534.5.
    for (int k = 0; k < windowSize; ++k)
        window[(size_t) k] = std::abs (std::sin ((float) k * 3.1415927f / 1023.0f));
    window[(size_t) windowSize] = 0.0f;

    updateDelayTime();
}

int ReverseDelayCore::longestSegmentFor (float rate) noexcept
{
    // One spare sample for the float product that forms a segment's length.
    return velk::DelayLine::lengthFor (longestTime, rate) + 1;
}

void ReverseDelayCore::setRampLengths()
{
    timeRamp.setLength (LinearRamp::lengthFor (sampleRate, timeK));
    offsetRamp.setLength (LinearRamp::lengthFor (sampleRate, offsetK));
    feedbackRamp.setLength (LinearRamp::lengthFor (sampleRate, feedbackK));
    wetStage.panRamp.setLength (LinearRamp::lengthFor (sampleRate, panK));
    wetStage.levelRamp.setLength (LinearRamp::lengthFor (sampleRate, levelK));
    wetStage.cutoffRamp.setLength (LinearRamp::lengthFor (sampleRate, cutoffK));
    dip.ramp.setLength (LinearRamp::lengthFor (sampleRate, dipK));
}

void ReverseDelayCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    reverseLength = velk::DelayLine::lengthFor (1.0, rate);

    // A segment lasts up to 1.5 s (the longest time after the clip), while R holds one second:
    // the buffer holds the longest segment so that no write or read leaves it.
    reverse.assign ((size_t) longestSegmentFor (rate) + 1, 0.0f);
    segmentIndex = 0;

    highPass.setSampleRate (rate);
    wetStage.damping.setSampleRate (rate);
    setRampLengths();
    prepareDelayLine();

    // The time keeps its 0.3 Hz smoothing at every rate, and the time it has reached.
    const float smoothedTime = timeSmoothing.state;
    timeSmoothing.setSampleRate (rate);
    timeSmoothing.state = smoothedTime;
}

void ReverseDelayCore::prepareDelayLine()
{
    line.setLength (velk::DelayLine::lengthFor (lineSeconds, sampleRate));
    tap.state = 0.0f;
}

void ReverseDelayCore::updateDelayTime()
{
    float t = syncOn ? velk::syncedDelaySeconds (timeKnob, tempo)
                     : ((std::exp (timeKnob * 2.9957323f) - 1.0f) / 19.0f) * 0.95f + 0.05f;

    t = juce::jlimit (0.0f, 4.0f, t);

    if (t != timeRamp.target)
        timeRamp.setTarget (t);

    dip.start (dipDepth);
}

void ReverseDelayCore::reset()
{
    tap.forgetTime();
    tap.state = 0.0f;
    timeKnob = 0.5f;
    wetStage.appliedGain = 0.5f;
    line.clear();
    timeBuffer.clear();
    syncOn = false;

    // The segment buffer and the filters hold old audio too: silent when selected again.
    std::fill (reverse.begin(), reverse.end(), 0.0f);
    highPass.state = 0.0f;
    wetStage.damping.state = 0.0f;
    updateDelayTime();

    // The targets of knobs at 0.5 with damping and sync off.
    feedbackRamp.setTarget (0.5f * 0.97f);
    wetStage.cutoffRamp.setTarget (topCutoff);
    wetStage.panRamp.setTarget (approxSqrt (0.5f));
    wetStage.levelRamp.setTarget (0.5f);
    wetStage.dampingOn = false;
}

void ReverseDelayCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wetBuffer, 1, numSamples);
    velk::resizeWorkBuffer (timeBuffer, 1, numSamples);
}

void ReverseDelayCore::setTimeKnob (float x)
{
    timeKnob = x;
    updateDelayTime();
}

void ReverseDelayCore::setFeedbackKnob (float x) { feedbackRamp.setTarget (x * 0.97f); }

void ReverseDelayCore::setDampingKnob (float x)
{
    wetStage.dampingOn = x > 0.0f;
    wetStage.cutoffRamp.setTarget (velk::dampingCutoffHz (x, topCutoff));
}

void ReverseDelayCore::setOffsetKnob (float x)
{
    offsetRamp.setTarget (x * x * x * 0.100000024f + 1.0f);
    dip.start (dipDepth);
}

void ReverseDelayCore::setLevelKnob (float x) { wetStage.levelRamp.setTarget (x); }

void ReverseDelayCore::setSync (bool on)
{
    syncOn = on;
    updateDelayTime();
}

void ReverseDelayCore::setTempo (float bpm)
{
    tempo = bpm;
    updateDelayTime();
}

void ReverseDelayCore::process (float* samples, int numSamples)
{
    if (numSamples <= 0)
        return;

    if (numSamples > wetBuffer.getNumSamples() || numSamples > timeBuffer.getNumSamples())
        resizeBuffers (numSamples);

    // A block whose largest value (not magnitude) stays below the threshold counts as silent; the
    // first audible block after more than half a second of silence starts a new segment.
    const float peak = juce::FloatVectorOperations::findMinAndMax (samples, numSamples).getEnd();

    if (peak < inputSilence)
    {
        // saturates: hours of silence must not overflow the count
        silentSamples = silentSamples > std::numeric_limits<int>::max() - numSamples ? std::numeric_limits<int>::max()
                                                                                     : silentSamples + numSamples;
    }
    else
    {
        if (silentSamples > reverseLength / 2)
            restart = true;

        silentSamples = 0;
    }

    const float feedback = feedbackRamp.next();
    const float dipFactor = dip.nextBlock();
    const float offset = offsetRamp.next();
    const float time = timeRamp.next();
    const float tau = (leftSide || offset == 1.0f) ? time : time * offset;

    float* times = timeBuffer.getWritePointer (0);
    float* wet = wetBuffer.getWritePointer (0);

    for (int i = 0; i < numSamples; ++i)
    {
        // the segment length comes from this time: no NaN may pass the clip
        const float t = timeSmoothing.processLowPass (tau);
        times[i] = t >= shortestTime ? (t <= longestTime ? t : longestTime) : shortestTime;
    }

    velk::clearIfNotFinite (timeSmoothing.state);

    const int longestSegment = (int) reverse.size() - 1;

    for (int i = 0; i < numSamples; ++i)
    {
        const int n = juce::jlimit (1, longestSegment, (int) (times[i] * sampleRate));
        segmentLength = n;

        if (segmentIndex > n || restart)
        {
            restart = false;
            segmentIndex = 0;
        }

        const int j = segmentIndex;
        const float x = samples[i];
        reverse[(size_t) j] = std::isfinite (x) ? x : 0.0f;

        const float p = (1.0f / (float) n) * (float) j * 2047.0f;
        const int k = juce::jlimit (0, windowSize - 1, (int) p);
        const float f = p - (float) k;
        const float w = (1.0f - f) * window[(size_t) k] + f * window[(size_t) k + 1];

        const float reversed = w * reverse[(size_t) (n - j)];

        const float u = tap.read (line, times[i], sampleRate);
        const float hp = highPass.processHighPass (u);

        line.write (reversed + feedback * u * dipFactor);
        wet[i] = hp;
        segmentIndex = j + 1;
    }

    velk::clearIfNotFinite (tap.state);
    velk::clearIfNotFinite (highPass.state);

    wetStage.mixInto (samples, wet, numSamples, outputSilence, wetScale);
}
