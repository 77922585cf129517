#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <memory>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace velktest
{
    // Runs the message loop (timers, async updates) for at least the given time, and at least
    // until every message posted before the call has run: on a busy machine the time can pass
    // before the loop gets to them.
    inline void pumpMessages (int milliseconds)
    {
        auto reached = std::make_shared<std::atomic<bool>> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });

        const auto start = juce::Time::getMillisecondCounter();
        auto elapsed = [start] { return (int) (juce::Time::getMillisecondCounter() - start); };

        // A loop that stalls for half a minute is given up on.
        while (elapsed() < milliseconds || (! *reached && elapsed() < milliseconds + 30000))
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    // Runs the message loop until the condition holds or the time-out passes. The default is
    // generous: a busy machine with two cores and the sanitizers can take seconds to map a window.
    template <typename Condition>
    bool pumpUntil (Condition&& condition, int timeoutMs = 10000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }

    inline juce::AudioBuffer<float> makeSine (int channels, int samples, float freq, double sr, float amp = 0.5f)
    {
        juce::AudioBuffer<float> b (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < samples; ++i)
                b.setSample (ch, i, amp * (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * i / sr + ch));
        return b;
    }
}
