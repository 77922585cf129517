/*
 * Runs the four-tap stereo delay block by block. The setters only retarget ramps, recompute tap
 * gains or recompute the delay time. Each process call steps every ramp once, low-passes the time
 * per sample and reads four fractional taps from each line. The last tap feeds back through the
 * dip and a DC blocker. The tap sum is then damped, scaled and level-ramped before it is added to
 * the input. Construction or setSampleRate sizes the lines, and process grows its own work buffers
 * whenever a block is larger than they are.
 */
#include "effects/MTapDelayCore.h"

#include <cmath>
#include "effects/DelayTime.h"
#include "effects/DynamicsDsp.h"
#include "engine/VelkFxProcessorBase.h"

namespace
{
    // Ramp time passed with the sample rate to LinearRamp::lengthFor; every ramp of the core gets
    // the resulting length.
    constexpr double rampK = 0.0004;

    constexpr float lineSeconds = 9.0f;
    constexpr float dipDepth = 0.77f;
    constexpr float wetScale = 1.2f;
    constexpr float topCutoff = 17000.0f;
    // Cutoff of the one-pole that turns each block's stepped delay time into a slow per-sample
    // curve for the taps.
    constexpr float timeSmoothingHz = 0.42f;

    // Tap 3 (the whole time) first: it feeds back.
    constexpr float tapFactors[MTapDelayCore::numTaps] = { 0.25f, 0.5f, 0.75f, 1.0f };

    // A linear feedback law: knob 0 gives 0.01, 0.5 gives 0.46 and 1 gives 0.91.
    float feedbackGain (float x) noexcept { return x * 0.90000004f + 0.01f; }
}

// In the normal mode each entry is the tap's gain on both sides; for example row 7 plays only the
// 1/4 and 3/4 taps.
const float MTapDelayCore::normalTable[numModes][numTaps] = {
    { 1, 0, 0, 0 }, { 0, 1, 0, 0 }, { 0, 0, 1, 0 }, { 0, 0, 0, 1 },
    { 1, 1, 0, 0 }, { 0, 1, 1, 0 }, { 0, 0, 1, 1 }, { 1, 0, 1, 0 },
    { 0, 1, 0, 1 }, { 1, 1, 1, 0 }, { 0, 1, 1, 1 }, { 1, 1, 1, 1 },
};

// updateTapGains turns each position into an equal-power pair: 0.5 gives about 0.707 on both
// sides, and 0.2 gives 0.894 left and 0.447 right.
const float MTapDelayCore::panTable[numModes][numTaps] = {
    { 0.5f, 0, 0, 0 },       { 0, 0.5f, 0, 0 },       { 0, 0, 0.5f, 0 },       { 0, 0, 0, 0.5f },
    { 0.2f, 0.8f, 0, 0 },    { 0, 0.2f, 0.8f, 0 },    { 0, 0, 0.2f, 0.8f },    { 0.2f, 0, 0.8f, 0 },
    { 0, 0.2f, 0, 0.8f },    { 0.2f, 0.5f, 0.8f, 0 }, { 0, 0.2f, 0.5f, 0.8f }, { 0.2f, 0.4f, 0.6f, 0.8f },
};

MTapDelayCore::MTapDelayCore (float rate)
{
    // A rate that isUsableRate rejects falls back to 44.1 kHz, so the filters and lines are still
    // sized.
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;

    timeBuffer.clear();
    timeSmoothing.setSampleRate (sampleRate);
    timeSmoothing.setCutoff (timeSmoothingHz);

    for (auto& filter : damping)
    {
        filter.setSampleRate (sampleRate);
        filter.setCutoff (topCutoff);
    }

    wetBuffer.clear();

    // Every ramp from 0 to its first value: glides that the effect's initialise ends as a rate
    // change does. The tap gains stay at 0 until a mode arrives, so until then the effect passes
    // its input through.
    setRampLengths();
    timeRamp.setTarget (0.5f);
    feedbackRamp.setTarget (0.5f);
    cutoffRamp.setTarget (topCutoff);
    dip.ramp.setTarget (1.0f);
    levelRamp.setTarget (0.5f);

    prepareDelayLine();
    // updateDelayTime also starts the feedback dip, so the core opens with one.
    timeKnob = 0.499f;
    updateDelayTime();
}

void MTapDelayCore::setRampLengths()
{
    const int length = LinearRamp::lengthFor (sampleRate, rampK);

    for (auto& tap : taps)
        for (auto& gain : tap.gain)
            gain.setLength (length);

    for (auto* ramp : { &timeRamp, &feedbackRamp, &levelRamp, &dip.ramp, &cutoffRamp })
        ramp->setLength (length);
}

void MTapDelayCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    setRampLengths();

    // Each recomputes its coefficient and clears its state. The damping's glide has ended at its
    // target: the filters go there too, or a damping set just before (a restored state) is lost.
    timeSmoothing.setSampleRate (rate);
    for (auto& filter : damping)
    {
        filter.cutoff = cutoffRamp.target;
        filter.setSampleRate (rate);
    }

    prepareDelayLine();
}

void MTapDelayCore::prepareDelayLine()
{
    // Both lines are resized at construction and on every usable rate change.
    for (auto& l : line)
        l.setLength (velk::DelayLine::lengthFor (lineSeconds, sampleRate));
}

void MTapDelayCore::updateDelayTime()
{
    // setTempo and setSync both land here, so a tempo change with sync off still restarts the dip.
    const float t = syncOn ? velk::syncedDelaySeconds (timeKnob, tempo) : velk::freeDelaySeconds (timeKnob);

    // Only a changed time retargets the ramp; the dip below starts either way.
    if (t != timeRamp.target)
        timeRamp.setTarget (t);

    dip.start (dipDepth);
}

void MTapDelayCore::updateTapGains()
{
    for (int i = 0; i < numTaps; ++i)
    {
        auto& tap = taps[(size_t) i];

        // Both sides of every tap are retargeted, so a new row or pan mode moves through the gain
        // ramps.
        if (panMode)
        {
            const float p = panTable[mode][i];
            tap.gain[0].setTarget (std::sqrt (1.0f - p));
            tap.gain[1].setTarget (std::sqrt (p));
        }
        else
        {
            tap.gain[0].setTarget (normalTable[mode][i]);
            tap.gain[1].setTarget (normalTable[mode][i]);
        }
    }
}

void MTapDelayCore::reset()
{
    syncOn = false;

    for (auto& tap : taps)
        for (auto& read : tap.read)
            read.state = 0.0f;

    // With the smoother's state at 0, the delay time glides up from 0 again on the next block.
    timeSmoothing.state = 0.0f;
    timeKnob = 0.5f;
    // appliedGain is the level stepBlockGain starts from; 0.5 matches the level target set below.
    appliedGain = 0.5f;

    for (auto& l : line)
        l.clear();

    for (auto& blocker : dcBlocker)
        blocker.clear(); // it would feed old audio back into the emptied lines

    // Restores the time target for the knob at 0.5 with sync off, and starts the dip.
    updateDelayTime();

    // The targets of knobs at 0.5 with sync off; mode and pan mode stay.
    feedbackRamp.setTarget (feedbackGain (0.5f));
    cutoffRamp.setTarget (topCutoff);
    levelRamp.setTarget (0.5f);

    for (auto& filter : damping)
        filter.state = 0.0f;
}

void MTapDelayCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wetBuffer, 2, numSamples);
    velk::resizeWorkBuffer (timeBuffer, 1, numSamples);
}

void MTapDelayCore::setTimeKnob (float x)
{
    timeKnob = x;
    updateDelayTime();
}

void MTapDelayCore::setModeKnob (float x)
{
    // each twelfth of the travel one row; 1 is the last row
    float row = 12.0f * x + 0.0f;

    // The negated test also catches NaN, which fails every comparison and so lands on row 0.
    if (! (row >= 0.0f))
        row = 0.0f;
    if (row > (float) (numModes - 1))
        row = (float) (numModes - 1);

    mode = (int) row;
    updateTapGains();
}

void MTapDelayCore::setFeedbackKnob (float x) { feedbackRamp.setTarget (feedbackGain (x)); }

void MTapDelayCore::setDampingKnob (float x) { cutoffRamp.setTarget (velk::dampingCutoffHz (x, topCutoff)); }

void MTapDelayCore::setLevelKnob (float x) { levelRamp.setTarget (x); }

void MTapDelayCore::setSync (bool on)
{
    syncOn = on;
    updateDelayTime();
}

void MTapDelayCore::setPanMode (bool on)
{
    panMode = on;
    updateTapGains();
}

void MTapDelayCore::setTempo (float bpm)
{
    tempo = bpm;
    updateDelayTime();
}

void MTapDelayCore::process (float* left, float* right, int numSamples)
{
    // An empty or negative block changes nothing, not even the ramps.
    if (numSamples <= 0)
        return;

    // Grows both work buffers when a block is larger than either of them.
    if (numSamples > wetBuffer.getNumSamples() || numSamples > timeBuffer.getNumSamples())
        resizeBuffers (numSamples);

    // Each ramp moves one step per block and holds that value for the whole block; only the delay
    // time is smoothed further per sample below.
    const float feedback = feedbackRamp.next();
    const float time = timeRamp.next();

    float* times = timeBuffer.getWritePointer (0);

    for (int i = 0; i < numSamples; ++i)
        times[i] = timeSmoothing.processLowPass (time);

    // Checked once per block; otherwise a non-finite time would stay in the smoother's state.
    velk::clearIfNotFinite (timeSmoothing.state);

    const float dipFactor = dip.nextBlock();

    // Tap gains step once per block and stay fixed within it.
    float gains[2][numTaps];
    for (int i = 0; i < numTaps; ++i)
        for (int side = 0; side < 2; ++side)
            gains[side][i] = taps[(size_t) i].gain[side].next();

    // Steps the damping ramp once and hands the new cutoff to both channels' low-pass.
    velk::stepFilterPair (cutoffRamp, [this] (float hz) { damping[0].setCutoff (hz); },
                                      [this] (float hz) { damping[1].setCutoff (hz); });

    float* wetL = wetBuffer.getWritePointer (0);
    float* wetR = wetBuffer.getWritePointer (1);

    for (int j = 0; j < numSamples; ++j)
    {
        const float t = times[j];
        float y[2][numTaps];

        // All taps of both lines are read before this sample is written, so each tap sees only
        // earlier input.
        for (int i = numTaps; --i >= 0;)
        {
            // For example, a 0.8 s time puts the taps at 0.2, 0.4, 0.6 and 0.8 s.
            const float tapTime = t * tapFactors[i];

            for (int side = 0; side < 2; ++side)
                y[side][i] = taps[(size_t) i].read[side].read (line[side], tapTime, sampleRate);
        }

        // Only the whole-time tap feeds back, scaled by the feedback ramp and the block's dip
        // factor before the DC blocker.
        const float oL = dcBlocker[0].process (feedback * y[0][numTaps - 1] * dipFactor);
        const float oR = dcBlocker[1].process (feedback * y[1][numTaps - 1] * dipFactor);

        // In the pan mode the last tap of each line feeds the other line.
        line[0].write ((panMode ? oR : oL) + left[j]);
        line[1].write ((panMode ? oL : oR) + right[j]);

        float sumL = 0.0f, sumR = 0.0f;
        for (int i = 0; i < numTaps; ++i)
        {
            sumL += y[0][i] * gains[0][i];
            sumR += y[1][i] * gains[1][i];
        }

        wetL[j] = sumL;
        wetR[j] = sumR;
    }

    // A NaN or infinity in a tap interpolator, blocker or damping state is zeroed at block end, so
    // it cannot outlast the block.
    for (auto& tap : taps)
        for (auto& read : tap.read)
            velk::clearIfNotFinite (read.state);

    for (int side = 0; side < 2; ++side)
    {
        velk::clearIfNotFinite (dcBlocker[side].previousInput);
        velk::clearIfNotFinite (dcBlocker[side].previousOutput);
    }

    // The damping is always in the path.
    for (int j = 0; j < numSamples; ++j)
    {
        wetL[j] = damping[0].processLowPass (wetL[j]);
        wetR[j] = damping[1].processLowPass (wetR[j]);
    }

    velk::clearIfNotFinite (damping[0].state);
    velk::clearIfNotFinite (damping[1].state);

    // Fixed make-up of 1.2 on the wet sum, applied before the level.
    juce::FloatVectorOperations::multiply (wetL, wetScale, numSamples);
    juce::FloatVectorOperations::multiply (wetR, wetScale, numSamples);

    const float gain = levelRamp.next();
    // stepBlockGain gets the last applied level and this block's ramp value.
    velk::stepBlockGain (wetL, wetR, numSamples, appliedGain, gain);

    // The wet signal is added onto the dry input, so once the level has settled at 0 the input
    // passes unchanged.
    juce::FloatVectorOperations::add (left, wetL, numSamples);
    juce::FloatVectorOperations::add (right, wetR, numSamples);
}
