#pragma once

#include <array>
#include <cmath>
#include <juce_core/juce_core.h>

namespace velk
{
    // Free-running LFO phase shared by both channels of a modulation effect.
    // Contract:
    // - rate in Hz = exp((ln max - ln min) x knob + ln min): knob 0 gives min, 1 gives max;
    //   the host tempo plays no part.
    // - fillPhases advances the phase once per sample with one subtraction per wrap and writes
    //   0 <= phase < 1; the right channel runs half a cycle ahead while width is on, else it
    //   shares the left phases (the returned pointer is the one to hand the right core).
    // - setSampleRate restarts the phase at 0; a rate that is not finite and positive is
    //   ignored, so the increment never becomes infinite.
    struct LfoClock
    {
        float sampleRate = 44100.0f;
        float rateKnob = 0.3f;
        float increment = 0.0f;
        float phase = 0.0f;
        float minimumRate = 1.0f;
        float maximumRate = 1.0f;

        // The effect's fixed range, given once in its initialise.
        void setRange (float minimumHz, float maximumHz) noexcept
        {
            minimumRate = minimumHz;
            maximumRate = maximumHz;
            updateIncrement();
        }

        void setRate (float knob) noexcept
        {
            if (! (knob >= 0.0f)) knob = 0.0f; // also catches NaN
            if (knob > 1.0f)      knob = 1.0f;

            rateKnob = knob;
            updateIncrement();
        }

        void setSampleRate (float rate) noexcept
        {
            if (std::isfinite (rate) && rate > 0.0f)
                sampleRate = rate;

            updateIncrement();
            phase = 0.0f;
        }

        float rateHz() const noexcept
        {
            const float lnMin = std::log (minimumRate);
            return std::exp ((std::log (maximumRate) - lnMin) * rateKnob + lnMin);
        }

        void updateIncrement() noexcept { increment = rateHz() / sampleRate; }

        const float* fillPhases (float* left, float* right, int numSamples, bool width) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
            {
                phase += increment;

                if (phase >= 1.0f)
                {
                    phase -= 1.0f;

                    // Only an increment of a cycle or more per sample (absurdly low host
                    // rates) can leave the phase outside 0..1 after one subtraction.
                    if (phase >= 1.0f)
                        phase -= std::floor (phase);
                }

                left[i] = phase;
            }

            if (! width)
                return left;

            for (int i = 0; i < numSamples; ++i)
            {
                float p = left[i] + 0.5f;
                if (p >= 1.0f)
                    p -= 1.0f;
                right[i] = p;
            }

            return right;
        }
    };

    // Five 257-point LFO waveforms and a random sample-and-hold mode (waveform 5).
    // Contract:
    // - read(p) interpolates linearly in the selected table at x = p x 255.999; phases outside
    //   0..1 (or NaN) read the nearest end instead of leaving the table.
    // - waveform 5 draws a new random level (0..1, or -1..1 when bipolar) whenever the phase has
    //   wrapped or stood still since the previous read, and holds it otherwise.
    // - other waveforms read 0. Tables are filled at construction and by fillTables; owners
    //   that want other settings set waveform and bipolar and fill again.
    class LfoWaveTable
    {
    public:
        static constexpr int tableSize = 257;
        static constexpr int numTables = 5;
        static constexpr int randomWaveform = 5;

        LfoWaveTable()
        {
            generator.setSeed (1);
            generator.setSeedRandomly();
            bipolar = false;
            resizeTables();
            fillTables (false);
        }

        // Puts the read state back (waveform 0, no wrap pending, held value 0) and reseeds.
        // The tables keep their fixed size of 257 points.
        void resizeTables() noexcept
        {
            waveform = 0;
            wrapped = false;
            lastPhase = 1.0f;
            heldValue = 0.0f;
            generator.setSeedRandomly();
        }

        void fillTables (bool bipolarTables) noexcept
        {
            bipolar = bipolarTables;
            const float twoPi = 6.2831855f;
            const float fourPi = 12.566371f;

            for (int i = 0; i < 256; ++i)
            {
                const float fi = (float) i;

                if (bipolar)
                {
                    tables[0][(size_t) i] = std::sin (fi / 257.0f * twoPi);

                    const int j = i & 63;
                    float tri;
                    if (i < 64)       tri = (float) i / 64.0f;
                    else if (i < 128) tri = (float) (64 - j) / 64.0f;
                    else if (i < 192) tri = -(float) j / 64.0f;
                    else              tri = -(float) (64 - j) / 64.0f;
                    tables[1][(size_t) i] = tri;

                    tables[2][(size_t) i] = 2.0f * fi / 256.0f - 1.0f;
                    tables[3][(size_t) i] = 1.0f - 2.0f * fi / 256.0f;
                    tables[4][(size_t) i] = i < 128 ? 1.0f : -1.0f;
                }
                else
                {
                    tables[0][(size_t) i] = 0.475f - 0.5f * std::cos (twoPi * fi / 257.0f)
                                                   + 0.025f * std::cos (fourPi * fi / 257.0f);
                    tables[1][(size_t) i] = 0.5f * (1.0f - std::cos (twoPi * fi / 256.0f))
                                             * std::exp (-2.5f * std::abs (256.0f - 2.0f * fi) / 256.0f);
                    tables[2][(size_t) i] = fi / 256.0f;
                    tables[3][(size_t) i] = 1.0f - fi / 256.0f;
                    tables[4][(size_t) i] = i < 128 ? 1.0f : 0.0f;
                }
            }

            // The closing entries, as the waveforms define them (not the formulas at 256).
            tables[0][256] = bipolar ? -0.024445785f : 0.0001195427f;
            tables[1][256] = 0.0f;
            tables[2][256] = 0.0f;
            tables[3][256] = 1.0f;
            tables[4][256] = 1.0f;
        }

        float read (float p) noexcept
        {
            if (lastPhase >= p)
                wrapped = true;
            lastPhase = p;

            if (waveform >= 0 && waveform < numTables)
            {
                float x = p * 255.999f;
                if (! (x >= 0.0f))  x = 0.0f;
                if (x > 255.999f)   x = 255.999f;

                const int i = (int) x;
                const float f = x - (float) i;
                const auto& t = tables[(size_t) waveform];
                return (1.0f - f) * t[(size_t) i] + f * t[(size_t) i + 1];
            }

            if (waveform == randomWaveform)
            {
                if (wrapped)
                {
                    float r = generator.nextFloat();
                    if (bipolar)
                        r = 2.0f * r - 1.0f;
                    heldValue = r;
                    wrapped = false;
                }

                return heldValue;
            }

            return 0.0f;
        }

        const std::array<float, tableSize>& getTable (int index) const noexcept { return tables[(size_t) index]; }

        int waveform = 0;
        bool wrapped = false;
        bool bipolar = false;
        float lastPhase = 1.0f;
        float heldValue = 0.0f;

    private:
        std::array<std::array<float, tableSize>, numTables> tables {};
        juce::Random generator;
    };
}
