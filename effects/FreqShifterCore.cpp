/*
 * Shifts one channel's frequency content with a sine oscillator pair. QuadratureAllpassNetwork
 * splits the input into two allpass branches that share one first section. FreqShifterCore reads
 * its 257-point table at the caller's phases and at phases half a cycle on, and multiplies the
 * branches by the two smoothed readings. When feedback is up it keeps a soft-clipped copy of the
 * scaled result to add to the next block's input, then steps the output gain and mixes with the
 * dry. resizeBuffers is meant to come before process, which otherwise grows the buffers itself.
 */
#include "effects/FreqShifterCore.h"

#include <cmath>
#include "effects/DynamicsDsp.h"
#include "effects/EffectDsp.h"

namespace
{
    constexpr double rampK = 0.0004;
    constexpr float wetScale = 1.2f;
    constexpr int refreshInterval = 4; // the oscillator is read every fifth sample

    // Below 1e-8 a smoothed value is 0.
    inline float flushTiny (float v) noexcept { return std::abs (v) > 1e-8f ? v : 0.0f; }
}

//==============================================================================
QuadratureAllpassNetwork::QuadratureAllpassNetwork()
{
    const float coefficients[4][2] = { { 0.94657f, -1.94632f },
                                       { 0.06338f, -0.83774f },
                                       { -0.260502f, 0.02569f },
                                       { 0.870686f, -1.8685f } };

    for (size_t s = 0; s < sections.size(); ++s)
    {
        // Each row holds one section's a2 and then its a1.
        sections[s].a2 = coefficients[s][0];
        sections[s].a1 = coefficients[s][1];
    }

    work.clear();
}

void QuadratureAllpassNetwork::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (work, 4, numSamples);
}

void QuadratureAllpassNetwork::process (float* p, float* q, int numSamples) noexcept
{
    if (numSamples > work.getNumSamples())
        velk::resizeWorkBuffer (work, 4, numSamples); // only a caller that skipped resizeBuffers

    float* c0 = work.getWritePointer (0);
    float* c1 = work.getWritePointer (1);
    float* c2 = work.getWritePointer (2);
    float* c3 = work.getWritePointer (3);

    // Section 0's output in c0 feeds both branches, so each later section runs on its own copy and
    // keeps its own state.
    juce::FloatVectorOperations::copy (c0, p, numSamples);
    sections[0].process (c0, numSamples);
    juce::FloatVectorOperations::copy (c1, c0, numSamples);
    sections[1].process (c1, numSamples);
    juce::FloatVectorOperations::copy (c2, c0, numSamples);
    sections[2].process (c2, numSamples);
    juce::FloatVectorOperations::copy (c3, c2, numSamples);
    sections[3].process (c3, numSamples);

    juce::FloatVectorOperations::copy (p, c1, numSamples);
    juce::FloatVectorOperations::copy (q, c3, numSamples);
}

//==============================================================================
FreqShifterCore::FreqShifterCore (float rate)
    : sampleRate (rate)
{
    // -sin over one cycle: sin(2 pi frac(i / 257 + 0.5)).
    for (int i = 0; i < tableSize; ++i)
    {
        // i = 0 gives f = 0.5 and sin(pi), near 0; the last entry, i = 256, sits at 256/257 of the
        // cycle.
        float f = (float) i / 257.0f + 0.5f;
        f -= std::floor (f);
        table[(size_t) i] = std::sin (6.2831855f * f);
    }

    work.clear();
    setSampleRate (rate);
}

void FreqShifterCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    dryRamp.setLength (LinearRamp::lengthFor (rate, rampK));
    feedbackRamp.setLength (LinearRamp::lengthFor (rate, rampK));
}

void FreqShifterCore::resizeBuffers (int numSamples)
{
    // Both work buffers start at 512 samples, so smaller blocks need no growth.
    if (numSamples <= 512)
        return;

    velk::resizeWorkBuffer (work, 6, numSamples);
    network.resizeBuffers (numSamples);
}

void FreqShifterCore::reset() noexcept
{
    // Neither the network nor the block of feedback may bring old audio back.
    for (auto& section : network.sections)
        section.z1 = section.z2 = 0.0f;

    // This also clears the fed channel, so the next block adds no earlier feedback.
    work.clear();

    previousOutputGain = 1.0f;
    wetGain = 1.0f;
    gain = 1.0f;
    shiftOn = false;
    feedbackRamp.setTarget (0.5f * approxSqrt (0.0f));
    dryRamp.setTarget (velk::dryAtFullWet());
}

float FreqShifterCore::readTable (float phase) const noexcept
{
    // k stops at 255, so k + 1 stays inside the 257 points; phase 0.5 gives j = 127.9995, almost
    // all entry 128.
    float j = phase * 255.999f;
    if (! (j >= 0.0f)) j = 0.0f; // also catches NaN
    if (j > 255.999f)  j = 255.999f;
    const int k = (int) j;
    const float t = j - (float) k;
    return (1.0f - t) * table[(size_t) k] + t * table[(size_t) k + 1];
}

void FreqShifterCore::process (float* x, const float* phases, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // Read before the shiftOn test, so the feedback ramp is read every block, even while the shift
    // is off.
    const float f = feedbackRamp.next();

    // While off, the input passes through untouched: no wet path, no gain step and no dry mix.
    if (! shiftOn)
        return;

    if (numSamples > work.getNumSamples())
    {
        // only a caller that skipped resizeBuffers
        velk::resizeWorkBuffer (work, 6, numSamples);
        network.resizeBuffers (numSamples);
    }

    float* out = work.getWritePointer (0);
    float* p1 = work.getWritePointer (1);
    float* p2 = work.getWritePointer (2);
    float* fed = work.getWritePointer (3);
    float* oscA = work.getWritePointer (4);
    float* oscB = work.getWritePointer (5);

    // Oscillator pair half a cycle apart, refreshed every fifth sample and smoothed.
    for (int i = 0; i < numSamples; ++i)
    {
        // A read sets countdown to 4, and the next four samples count it down to 0, so reads fall
        // on samples 0, 5, 10 and so on.
        if (countdown < 1)
        {
            const float p = phases[i];
            // The second oscillator's phase, half a cycle on and wrapped back into 0..1.
            float pb = p + 0.5f;
            if (pb > 1.0f)
                pb -= 1.0f;

            // A one-pole step of 0.95 old plus 0.05 new: from 0 toward a steady reading of 1 it
            // gives 0.05, then 0.0975.
            smoothedA = flushTiny ((smoothedA * 19.0f + readTable (p)) * 0.05f);
            smoothedB = flushTiny ((smoothedB * 19.0f + readTable (pb)) * 0.05f);
            countdown = refreshInterval;
        }
        else
        {
            --countdown;
        }

        oscA[i] = smoothedA;
        oscB[i] = smoothedB;
    }

    juce::FloatVectorOperations::copy (p1, x, numSamples);
    // fed still holds the previous block's clipped feedback.
    if (f > 0.0f)
        juce::FloatVectorOperations::add (p1, fed, numSamples);

    network.process (p1, p2, numSamples);

    juce::FloatVectorOperations::multiply (p1, oscA, numSamples);
    juce::FloatVectorOperations::multiply (p2, oscB, numSamples);

    // Sum and difference branches, both kept: the output holds both sidebands.
    juce::FloatVectorOperations::add (oscA, p1, p2, numSamples);
    juce::FloatVectorOperations::subtract (oscB, p1, p2, numSamples);
    juce::FloatVectorOperations::add (out, oscA, oscB, numSamples);
    juce::FloatVectorOperations::multiply (out, wetScale, numSamples);

    if (f > 0.0f)
    {
        juce::FloatVectorOperations::multiply (fed, out, f, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            const float s = fed[i];
            // s = 1 gives 0.78125 and s = 2 about 0.943; the output never exceeds about 0.945 in
            // size.
            const float clipped = s / (1.0f + 0.28f * s * s);

            // a non-finite sample would come back every block
            fed[i] = std::isfinite (clipped) ? clipped : 0.0f;
        }
    }

    // The D/W knob's wet gain times gain; stepBlockGain moves from previousOutputGain toward it.
    const float outputGain = gain * wetGain;
    velk::stepBlockGain (out, numSamples, previousOutputGain, outputGain);

    velk::mixDryAndWet (x, out, dryRamp.next(), numSamples);
}
