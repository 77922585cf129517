#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The stereo input delayed by the path's latency, for the bypassed outputs. It is written on
// every block, bypassed or not, so a bypass always starts with the input that is due at that
// moment, never with audio left from an earlier bypass. Audio thread only.
class LatencyDelayLine
{
public:
    // Longer than any latency of the path.
    static constexpr int capacity = 1024;

    LatencyDelayLine() { line.clear(); }

    // Stores a block without changing it.
    void write (const float* left, const float* right, int numSamples) noexcept
    {
        for (int done = 0; done < numSamples;)
        {
            const int n = juce::jmin (numSamples - done, capacity - writeIndex);
            juce::FloatVectorOperations::copy (line.getWritePointer (0, writeIndex), left + done, n);
            juce::FloatVectorOperations::copy (line.getWritePointer (1, writeIndex), right + done, n);
            writeIndex = (writeIndex + n) & mask;
            done += n;
        }
    }

    // Stores a block and replaces it, in place, with the input of `delay` samples before.
    void process (float* left, float* right, int numSamples, int delay) noexcept
    {
        delay = juce::jlimit (0, mask, delay);
        float* lineL = line.getWritePointer (0);
        float* lineR = line.getWritePointer (1);

        for (int i = 0; i < numSamples; ++i)
        {
            const int readIndex = (writeIndex - delay) & mask;
            lineL[writeIndex] = left[i];
            lineR[writeIndex] = right[i];
            left[i] = lineL[readIndex];
            right[i] = lineR[readIndex];
            writeIndex = (writeIndex + 1) & mask;
        }
    }

private:
    static constexpr int mask = capacity - 1;

    juce::AudioBuffer<float> line { 2, capacity };
    int writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE (LatencyDelayLine)
};
