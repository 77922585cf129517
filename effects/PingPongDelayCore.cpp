/*
 * Runs the PingPong delay block by block. The setters retarget ramps and restart the feedback dip.
 * Each process call steps every ramp once, smooths per sample the left time and the left time
 * times the offset, and reads each line through its fractional tap. Each line is then written with
 * its own input plus the other line's dipped, DC-blocked repeat. The raw tap outputs form the wet
 * signal, which is optionally band-passed, then scaled and level-ramped onto the dry input. The
 * band-pass clamp in setCentre reads the rate stored by setSampleRate.
 */
#include "effects/PingPongDelayCore.h"

#include <cmath>
#include "effects/DelayTime.h"
#include "effects/DynamicsDsp.h"
#include "effects/EffectDsp.h"
#include "engine/VelkFxProcessorBase.h"

namespace
{
    // Ramp time for LinearRamp::lengthFor; the centre ramp shares it only when setRampLengths is
    // told to include it.
    constexpr double rampK = 0.0004;

    constexpr float lineSeconds = 9.0f; // 4 s x 1.99 on the right, with room
    // Depths of the feedback dip: the first is started by a time change, the second by an offset
    // change.
    constexpr float timeDipDepth = 0.77f;
    constexpr float offsetDipDepth = 0.7f;
    constexpr float wetScale = 1.2f;
    constexpr float middleCentre = 1224.745f;
    // Magnitude at or below which a band-pass state is flushed to 0.
    constexpr float stateFloor = 1e-8f;
}

//==============================================================================
void PingPongBandPass::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    period = 1.0f / rate;
    // New coefficients for the stored centre, then cleared states.
    updateCoefficients();
    clear();
}

void PingPongBandPass::setCentre (float hz) noexcept
{
    // For example, at 44.1 kHz a 25000 Hz request becomes 22050 Hz and 10 Hz becomes 30 Hz.
    if (hz < 30.0f)
        hz = 30.0f;
    else if (hz > sampleRate * 0.5f)
        hz = sampleRate * 0.5f;

    centre = hz;
    updateCoefficients();
}

void PingPongBandPass::updateCoefficients() noexcept
{
    // g comes from velk::tanSeries of pi times the centre over the rate; h is the reciprocal of 1
    // + g(k + g), which lets each sample's high-pass output be solved in one step.
    g = velk::tanSeries (centre * 3.1415927f * period);
    kPlusG = k + g;
    h = 1.0f / (kPlusG * g + 1.0f);
}

void PingPongBandPass::process (float* samples, int numSamples) noexcept
{
    const float twoG = 2.0f * g;

    for (int i = 0; i < numSamples; ++i)
    {
        // The high-pass output comes first and the band-pass is built from it; both states then
        // advance by 2g times those outputs.
        const float hp = (samples[i] - kPlusG * s1 - s2) * h;
        const float bp = g * hp + s1;
        s1 = twoG * hp + s1;
        s2 = twoG * bp + s2;

        // Tiny states become exact zeros (this also drops a NaN).
        if (! (std::abs (s1) > stateFloor)) s1 = 0.0f;
        if (! (std::abs (s2) > stateFloor)) s2 = 0.0f;

        samples[i] = bp;
    }

    // An infinity passes the floor test above, so the block-end check clears it here.
    velk::clearIfNotFinite (s1);
    velk::clearIfNotFinite (s2);
}

//==============================================================================
PingPongDelayCore::PingPongDelayCore (float rate)
{
    // A rate that isUsableRate rejects falls back to 44.1 kHz, so the filters and lines are still
    // sized.
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;

    for (auto& filter : bandPass)
        filter.setSampleRate (sampleRate);

    wetBuffer.clear();
    timeBuffer.clear();

    // Every ramp from 0 to its first value: glides that the effect's initialise ends as a rate
    // change does, so a first selection sounds the same at every rate.
    setRampLengths (true);
    timeRamp.setTarget (0.5f);
    offsetRamp.setTarget (0.5f);
    feedbackRamp.setTarget (0.5f);
    dip.ramp.setTarget (1.0f);
    levelRamp.setTarget (0.5f);

    for (auto& s : smoother)
        s.setSampleRate (sampleRate);

    prepareDelayLine();
    // updateDelayTime sets the time target for this knob and starts the dip; sync is off at this
    // point.
    timeKnob = 0.499f;
    updateDelayTime();
    centreRamp.setTarget (middleCentre);

    // A rate change leaves the centre's glide running, so it ends here, the filters with it.
    centreRamp.setLength (centreRamp.length);
    for (auto& filter : bandPass)
        filter.setCentre (centreRamp.target);
}

void PingPongDelayCore::setRampLengths (bool includingCentre)
{
    const int length = LinearRamp::lengthFor (sampleRate, rampK);

    for (auto* ramp : { &timeRamp, &feedbackRamp, &offsetRamp, &levelRamp, &dip.ramp })
        ramp->setLength (length);

    if (includingCentre)
        centreRamp.setLength (length);
}

void PingPongDelayCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;

    for (auto& filter : bandPass)
        filter.setSampleRate (rate);

    // The centre ramp keeps its length and progress.
    setRampLengths (false);
    prepareDelayLine();

    for (auto& s : smoother)
        s.setSampleRate (rate);
}

void PingPongDelayCore::prepareDelayLine()
{
    for (int side = 0; side < 2; ++side)
    {
        line[side].setLength (velk::DelayLine::lengthFor (lineSeconds, sampleRate));
        // Zeroing the smoothed time makes each side's delay time glide up from 0 after
        // construction or a rate change.
        smoother[side].smoothed = 0.0f;
    }
}

void PingPongDelayCore::updateDelayTime()
{
    const float t = syncOn ? velk::syncedDelaySeconds (timeKnob, tempo) : velk::freeDelaySeconds (timeKnob);

    if (t != timeRamp.target)
        timeRamp.setTarget (t);

    dip.start (timeDipDepth);
}

void PingPongDelayCore::reset()
{
    syncOn = false;

    // forgetTime and a zero state leave each tap with no memory of its last reads.
    for (auto& t : tap)
    {
        t.forgetTime();
        t.state = 0.0f;
    }

    timeKnob = 0.5f;
    appliedGain = 0.5f;

    // Nothing of the old audio stays to be heard when the delay is selected again.
    for (int side = 0; side < 2; ++side)
    {
        line[side].clear();
        dcBlocker[side].clear();
        bandPass[side].clear();
    }

    updateDelayTime();

    // The targets of knobs at 0.5 with sync and band-pass off.
    feedbackRamp.setTarget (velk::delayFeedbackGain (0.5f));
    // Offset target for the knob at 0.5: 0.5 x 1.89 + 0.1 = 1.045.
    offsetRamp.setTarget (0.5f * 1.89f + 0.1f);
    // Starts the offset dip just as a knob change would.
    dip.start (offsetDipDepth);
    bandPassOn = false;
    centreRamp.setTarget (middleCentre);
    levelRamp.setTarget (0.5f);
}

void PingPongDelayCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wetBuffer, 2, numSamples);
    velk::resizeWorkBuffer (timeBuffer, 2, numSamples);
}

void PingPongDelayCore::setTimeKnob (float x)
{
    timeKnob = x;
    updateDelayTime();
}

void PingPongDelayCore::setOffsetKnob (float x)
{
    // The offset factor runs from 0.1 at 0 to 1.99 at 1; the right line's time is the left time
    // times this factor.
    offsetRamp.setTarget (x * 1.89f + 0.1f);
    dip.start (offsetDipDepth);
}

void PingPongDelayCore::setFeedbackKnob (float x) { feedbackRamp.setTarget (velk::delayFeedbackGain (x)); }

// Exponential law, so equal knob steps multiply the centre by the same factor; setCentre then
// clamps the result.
void PingPongDelayCore::setCentreKnob (float x) { centreRamp.setTarget (std::exp (x * 2.8134103f + 5.7037826f)); }

void PingPongDelayCore::setLevelKnob (float x) { levelRamp.setTarget (x); }

void PingPongDelayCore::setSync (bool on)
{
    syncOn = on;
    updateDelayTime();
}

// Takes effect on the next block; while the band-pass is off, process keeps both its states at 0.
void PingPongDelayCore::setBandPass (bool on) { bandPassOn = on; }

void PingPongDelayCore::setTempo (float bpm)
{
    tempo = bpm;
    updateDelayTime();
}

void PingPongDelayCore::process (float* left, float* right, int numSamples)
{
    if (numSamples <= 0)
        return;

    // Grows both work buffers when a block is larger than either of them.
    if (numSamples > wetBuffer.getNumSamples() || numSamples > timeBuffer.getNumSamples())
        resizeBuffers (numSamples);

    // Each ramp steps once per block; the two delay times are smoothed further per sample below.
    const float feedback = feedbackRamp.next();
    const float time = timeRamp.next();
    const float offset = offsetRamp.next();

    float* timeL = timeBuffer.getWritePointer (0);
    float* timeR = timeBuffer.getWritePointer (1);
    smoother[0].fill (timeL, numSamples, time);
    // For example, a 0.5 s left time with offset 1.045 gives the right line a target of 0.5225 s.
    smoother[1].fill (timeR, numSamples, time * offset);

    // Steps the centre ramp once and hands the new centre to both band-pass filters.
    velk::stepFilterPair (centreRamp, [this] (float hz) { bandPass[0].setCentre (hz); },
                                      [this] (float hz) { bandPass[1].setCentre (hz); });

    const float dipFactor = dip.nextBlock();

    float* wetL = wetBuffer.getWritePointer (0);
    float* wetR = wetBuffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        // The raw tap output goes to the wet signal; only the fed-back copy is scaled and
        // DC-blocked.
        const float yL = tap[0].read (line[0], timeL[i], sampleRate);
        const float oL = dcBlocker[0].process (feedback * yL * dipFactor);
        wetL[i] = yL;

        const float yR = tap[1].read (line[1], timeR[i], sampleRate);
        const float oR = dcBlocker[1].process (feedback * yR * dipFactor);
        wetR[i] = yR;

        // Each line is fed the other's repeat.
        line[0].write (oR + left[i]);
        line[1].write (oL + right[i]);
    }

    // Block-end check, so a non-finite tap or blocker state cannot keep circulating.
    for (int side = 0; side < 2; ++side)
    {
        velk::clearIfNotFinite (tap[side].state);
        velk::clearIfNotFinite (dcBlocker[side].previousInput);
        velk::clearIfNotFinite (dcBlocker[side].previousOutput);
    }

    if (bandPassOn)
    {
        bandPass[0].process (wetL, numSamples);
        bandPass[1].process (wetR, numSamples);
    }
    else
    {
        // Cleared while off, so switching the band-pass on starts from silent states.
        bandPass[0].clear();
        bandPass[1].clear();
    }

    juce::FloatVectorOperations::multiply (wetL, wetScale, numSamples);
    juce::FloatVectorOperations::multiply (wetR, wetScale, numSamples);

    const float gain = levelRamp.next();
    // stepBlockGain gets the last applied level and this block's ramp value.
    velk::stepBlockGain (wetL, wetR, numSamples, appliedGain, gain);

    // The wet signal is added onto the dry input rather than crossfaded with it.
    juce::FloatVectorOperations::add (left, wetL, numSamples);
    juce::FloatVectorOperations::add (right, wetR, numSamples);
}
