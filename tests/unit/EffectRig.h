#pragma once

#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>
#include <juce_audio_processors/juce_audio_processors.h>

// One effect driven directly, as a slot drives it: initialise, prepareToPlay at a host rate with
// 512-sample blocks, setParameter, then blocks of 512.
namespace velkfx
{
    // A host play head that reports a tempo, or none.
    struct FakePlayHead : juce::AudioPlayHead
    {
        std::optional<double> bpm;

        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            if (bpm)
                info.setBpm (*bpm);
            return info;
        }
    };

    template <typename Fx>
    struct EffectRig
    {
        using Signal = std::vector<float>;

        explicit EffectRig (double hostRate) : rate (hostRate)
        {
            fx.initialise();
            fx.prepareToPlay (rate, 512);
        }

        void set (int control, float v) { fx.setParameter (control, v); }

        // Runs the input through the effect; returns the output (left, right).
        std::pair<Signal, Signal> run (const Signal& left, const Signal& right)
        {
            Signal outL (left.size()), outR (right.size());
            juce::AudioBuffer<float> block (2, 512);
            juce::MidiBuffer midi;

            for (size_t start = 0; start < left.size(); start += 512)
            {
                const int n = (int) std::min<size_t> (512, left.size() - start);
                std::memcpy (block.getWritePointer (0), left.data() + start, sizeof (float) * (size_t) n);
                std::memcpy (block.getWritePointer (1), right.data() + start, sizeof (float) * (size_t) n);
                fx.processSignal (block, midi, n);
                std::memcpy (outL.data() + start, block.getReadPointer (0), sizeof (float) * (size_t) n);
                std::memcpy (outR.data() + start, block.getReadPointer (1), sizeof (float) * (size_t) n);
            }

            return { outL, outR };
        }

        // Silence through the effect for a while, the output dropped.
        void settle (double seconds)
        {
            const auto s = silence (seconds);
            run (s, s);
        }

        Signal silence (double seconds) const { return Signal ((size_t) (seconds * rate), 0.0f); }

        Signal impulse (double seconds, size_t at) const
        {
            auto v = silence (seconds);
            v[at] = 1.0f;
            return v;
        }

        Signal sine (double seconds, double hz, float amplitude) const
        {
            Signal v ((size_t) (seconds * rate));
            for (size_t i = 0; i < v.size(); ++i)
                v[i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) i / rate);
            return v;
        }

        double rate;
        Fx fx;
    };
}
