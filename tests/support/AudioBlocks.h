#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <cmath>

// Noise in and a finiteness check out, for tests that run blocks through the plug-in (unit and
// host tests alike, so JUCE's audio basics only).
namespace velktest
{
    // Uniform noise at the given peak level, channel by channel: the same calls on the same
    // generator give the same samples.
    inline void fillNoise (juce::AudioBuffer<float>& b, int start, int n, juce::Random& random, float level = 0.5f)
    {
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = start; i < start + n; ++i)
                b.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));
    }

    // Index of the first sample that is not finite in any channel, or -1.
    inline int firstNonFinite (const juce::AudioBuffer<float>& b, int start, int n)
    {
        for (int i = start; i < start + n; ++i)
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                if (! std::isfinite (b.getSample (ch, i)))
                    return i;
        return -1;
    }
}
