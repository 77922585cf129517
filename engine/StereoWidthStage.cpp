/*
 * Widens or narrows a stereo pair in place by scaling the side signal against the mid signal. The
 * width factor comes from any thread through a SharedRamp, and process recomputes the two gains
 * only while the factor glides.
 */
#include "engine/StereoWidthStage.h"

StereoWidthStage::StereoWidthStage()
{
    widthFactor.setTarget (1.0f);
    widthFactor.setLength (rampLength);
    work.clear();
}

void StereoWidthStage::setWidth (float knob) noexcept
{
    // Only the exact centre deactivates the stage; any other knob value maps to 1.99 × knob, from
    // 0 (mono) up to 1.99.
    const bool centred = knob == 0.5f;
    active.store (! centred, std::memory_order_relaxed);
    widthFactor.setTarget (centred ? 1.0f : 1.99f * knob);
}

void StereoWidthStage::setMaximumBlockSize (int numSamples)
{
    if (numSamples > 512)
        work.setSize (2, numSamples, false, true, true);
}

void StereoWidthStage::process (float* left, float* right, int n) noexcept
{
    using FVO = juce::FloatVectorOperations;

    if (! isRunning())
        return;

    if (widthFactor.ramp.stepsLeft > 0)
    {
        // The ramp advances once per block, so a new width takes rampLength blocks. At m = 1 both
        // gains are 0.5 and l, r come back unchanged; at m = 1.99 mid is about 0.334 and side
        // about 0.666.
        const float m = widthFactor.next();
        midGain = 1.0f / juce::jmax (2.0f, m + 1.0f);
        sideGain = midGain * m;
    }

    // A block longer than the work buffer (never announced) is done in pieces.
    const int capacity = work.getNumSamples();

    for (int start = 0; start < n; start += capacity)
    {
        const int count = juce::jmin (capacity, n - start);
        float* l = left + start;
        float* r = right + start;
        float* mid = work.getWritePointer (0);
        float* side = work.getWritePointer (1);

        FVO::add (mid, l, r, count);
        FVO::multiply (mid, midGain, count);
        FVO::subtract (side, l, r, count);
        FVO::multiply (side, sideGain, count);
        FVO::add (l, mid, side, count);
        FVO::subtract (r, mid, side, count);
    }
}
