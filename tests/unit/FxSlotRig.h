/*
 * Runs one effect through a real slot processor so tests can feed it signals and read back what it
 * outputs. The constructor prepares the slot and selects the effect type. Tests then set knobs and
 * buttons through the same parameter IDs before calling run. run pushes a copy of the input
 * through the slot in fixed-size blocks and returns the processed copy. The signal makers use the
 * rig's rate, so sample counts and frequencies follow changeRate. sine keeps its phase across
 * calls, and noise comes from a seeded generator, so each run of a test sees the same samples.
 */
#pragma once

#include <cmath>
#include <cstring>
#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/VelkVORNIX_FxSlotProcessor.h"

// One low-band slot holding the effect under test, driven as the engine drives it: parameter IDs,
// blocks of a fixed size, flush-to-zero on.
namespace velkfx
{
    struct Stereo
    {
        std::vector<float> left, right;
    };

    struct SlotRig
    {
        SlotRig (int type, double hostRate, int block = 512) : rate (hostRate), blockSize (block)
        {
            slot.prepareToPlay (rate, blockSize);
            slot.parameterChanged ("lowband_fxslot1", (float) type);
        }

        void knob (int k, float v) { slot.parameterChanged ("lowband_fx1knob" + juce::String (k), v); }
        void button (int b, bool on) { slot.parameterChanged ("lowband_fx1button" + juce::String (b), on ? 1.0f : 0.0f); }
        void select (int type) { slot.parameterChanged ("lowband_fxslot1", (float) type); }
        void changeRate (double newRate) { rate = newRate; slot.prepareToPlay (rate, blockSize); }

        // Gives a test the concrete processor behind the slot's effect for a type, so it can
        // inspect internal state such as the formant cores' filters.
        template <typename Effect>
        Effect& effect (int type) { return *dynamic_cast<Effect*> (slot.getEffect (type)); }

        // Runs both channels through the slot in blocks; returns the output.
        Stereo run (Stereo in)
        {
            // Flush-to-zero holds only while this object lives, so it covers the whole loop and is
            // restored on return.
            juce::ScopedNoDenormals noDenormals;
            juce::AudioBuffer<float> block (2, blockSize);

            for (size_t start = 0; start < in.left.size(); start += (size_t) blockSize)
            {
                // The last block may be short. For example, 0.6 s at 44100 Hz is 26460 samples: 51
                // full blocks of 512, then one of 348.
                const int n = (int) std::min<size_t> ((size_t) blockSize, in.left.size() - start);
                std::memcpy (block.getWritePointer (0), in.left.data() + start, sizeof (float) * (size_t) n);
                std::memcpy (block.getWritePointer (1), in.right.data() + start, sizeof (float) * (size_t) n);
                // The buffer keeps blockSize samples per channel, but only the first n are handed
                // over as the block length.
                slot.processSignal (block, midi, n);
                // Output overwrites the same span of the local copy. Since in is taken by value,
                // the caller's signal is left as it was.
                std::memcpy (in.left.data() + start, block.getReadPointer (0), sizeof (float) * (size_t) n);
                std::memcpy (in.right.data() + start, block.getReadPointer (1), sizeof (float) * (size_t) n);
            }

            return in;
        }

        // Rounds to the nearest sample: 0.4 s at 44100 Hz gives 17640.
        size_t samples (double seconds) const { return (size_t) std::lround (seconds * rate); }

        Stereo silence (double seconds) const { return { std::vector<float> (samples (seconds)), std::vector<float> (samples (seconds)) }; }

        Stereo constant (double seconds, float left, float right) const
        {
            return { std::vector<float> (samples (seconds), left), std::vector<float> (samples (seconds), right) };
        }

        Stereo sine (double seconds, double freq, float amplitude = 0.5f)
        {
            Stereo s = silence (seconds);
            for (size_t i = 0; i < s.left.size(); ++i)
                s.left[i] = s.right[i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * (double) sinePosition++ / rate);
            return s;
        }

        Stereo noise (double seconds, float amplitude = 0.5f)
        {
            Stereo s = silence (seconds);
            for (size_t i = 0; i < s.left.size(); ++i)
            {
                // Left and right take alternate draws from one generator, so the channels differ.
                // The fixed seed makes every rig produce the same sequence.
                s.left[i] = amplitude * (2.0f * random.nextFloat() - 1.0f);
                s.right[i] = amplitude * (2.0f * random.nextFloat() - 1.0f);
            }
            return s;
        }

        double rate;
        int blockSize;
        VelkVORNIX_FxSlotProcessor slot { 0, 0, false };
        juce::MidiBuffer midi;
        juce::Random random { 4321 };
        long long sinePosition = 0;
    };

    // RMS of x[from, to).
    inline double rms (const std::vector<float>& x, size_t from, size_t to)
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i)
            sum += (double) x[i] * x[i];
        // The jmax guard turns an empty range into a divide by 1, so an empty range yields 0
        // rather than NaN.
        return std::sqrt (sum / (double) juce::jmax<size_t> (1, to - from));
    }
}
