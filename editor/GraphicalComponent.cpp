/*
 * Holds the latest samples in a one-channel buffer: copySamples and fillSamples write it under
 * bufferLock and set newData, and useTimeSlice runs the subclass's processSamples under the same
 * lock only when new data has arrived, asking to be called again after sliceIntervalMs; a 30 ms
 * timer drives the subclass's display.
 */
#include "editor/GraphicalComponent.h"
#include <cmath>

GraphicalComponent::GraphicalComponent()
{
    // Marks the buffer as cleared, which processSamples can test before any samples arrive.
    sampleBuffer.clear();
    startTimer (30);
}

GraphicalComponent::~GraphicalComponent()
{
    stopTimer();
}

void GraphicalComponent::resizeBuffer (int numSamples)
{
    if (numSamples != bufferLength)
    {
        // Reallocates only for a new length; the caller overwrites the content straight after.
        sampleBuffer.setSize (1, numSamples);
        bufferLength = numSamples;
    }
}

void GraphicalComponent::fillSamples (float value)
{
    const juce::ScopedLock sl (bufferLock);
    juce::FloatVectorOperations::fill (sampleBuffer.getWritePointer (0), value, bufferLength);
    newData = true;
}

void GraphicalComponent::copySamples (const float* samples, int numSamples)
{
    if (samples == nullptr || numSamples <= 0)
        return;

    const juce::ScopedLock sl (bufferLock);
    resizeBuffer (numSamples);
    juce::FloatVectorOperations::copy (sampleBuffer.getWritePointer (0), samples, numSamples);
    newData = true;
}

void GraphicalComponent::copySamples (const float** channels, int numSamples, int numChannels)
{
    if (channels == nullptr || numSamples <= 0 || numChannels <= 0)
        return;

    // Checked before taking the lock, so one null channel leaves the buffer as it was.
    for (int ch = 0; ch < numChannels; ++ch)
        if (channels[ch] == nullptr)
            return;

    const juce::ScopedLock sl (bufferLock);
    resizeBuffer (numSamples);
    auto* dest = sampleBuffer.getWritePointer (0);

    for (int i = 0; i < numSamples; ++i)
    {
        float v = channels[0][i];

        for (int ch = 1; ch < numChannels; ++ch)
            if (std::abs (channels[ch][i]) >= std::abs (v))
                v = channels[ch][i];

        dest[i] = v;
    }

    newData = true;
}

int GraphicalComponent::useTimeSlice()
{
    const juce::ScopedLock sl (bufferLock);

    if (newData)
    {
        processSamples();
        newData = false;
    }

    return sliceIntervalMs;
}
