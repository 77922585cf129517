#pragma once

#include <cmath>
#include <limits>
#include <vector>
#include <juce_core/juce_core.h>
#include "engine/LinearRamp.h"
#include "effects/EffectDsp.h"

// The delay-line machinery that every effect with a delay line uses.
namespace velk
{
    // A ring of L cells held in a buffer of L + 1: the very first write after setLength goes to
    // the extra cell L, every later write cycles over cells 0 .. L-1, and a read position that
    // falls before the start wraps by adding L. Every delay line of every effect follows this one
    // convention, so none reads across the seam one sample off.
    // Contract:
    // - tap(d) is the sample written d writes ago (d = 1 .. L-1); tap(0) is the oldest sample,
    //   the one the next write replaces. d is kept inside the line.
    // - write stores a non-finite value as 0, so a NaN or Inf that reaches a line never circles
    //   in its feedback path; the effect recovers as soon as its input is finite again.
    // - setLength allocates (message thread only); clear, tap and write never allocate.
    class DelayLine
    {
    public:
        // Lengths below 1 become 1.
        void setLength (int length)
        {
            ringLength = juce::jmax (1, length);
            cells.assign ((size_t) ringLength + 1, 0.0f);
            writePosition = ringLength;
        }

        // Line length L from a time in seconds at a rate: floor(seconds x rate).
        static int lengthFor (double seconds, double rate) noexcept
        {
            const double samples = std::floor (seconds * rate);
            return samples < (double) std::numeric_limits<int>::max() - 1.0 ? juce::jmax (1, (int) samples)
                                                                            : std::numeric_limits<int>::max() - 1;
        }

        // Silences the line; the write position stays where it is.
        void clear() noexcept { std::fill (cells.begin(), cells.end(), 0.0f); }

        int getLength() const noexcept { return ringLength; }
        int getWritePosition() const noexcept { return writePosition; }

        float tap (int delay) const noexcept
        {
            delay = juce::jlimit (0, ringLength, delay);
            int r = writePosition - delay;
            if (r < 0)
                r += ringLength;
            return cells[(size_t) r];
        }

        // First-order allpass interpolation between the samples written d and d + 1 writes ago:
        // y = eta x tap(d) + tap(d + 1) - eta x state; the state keeps y + 1e-25.
        float readAllpass (int delay, float eta, float& state) const noexcept
        {
            delay = juce::jlimit (0, ringLength - 1, delay);
            const float y = eta * tap (delay) + tap (delay + 1) - eta * state;
            state = y + 1e-25f;
            return y;
        }

        void write (float x) noexcept
        {
            cells[(size_t) writePosition] = std::isfinite (x) ? x : 0.0f;

            if (++writePosition >= ringLength)
                writePosition = 0;
        }

    private:
        std::vector<float> cells = std::vector<float> (2, 0.0f);
        int ringLength = 1;
        int writePosition = 1;
    };

    // One allpass-interpolated read of a delay line at a time in seconds, with its interpolation
    // state. The integer delay d and the coefficient eta are recomputed only when the time
    // changes: d = floor(time x rate), eta = 1 - (time x rate - d).
    struct FractionalTap
    {
        float lastTime = -1.0f;
        float delayInSamples = 0.0f;
        int delay = 0;
        float eta = 0.0f;
        float state = 0.0f;

        // Forgets the cached d and eta (the interpolation state is the owner's to clear).
        void forgetTime() noexcept
        {
            lastTime = -1.0f;
            eta = 0.0f;
            delayInSamples = 0.0f;
            delay = 0;
        }

        float read (const DelayLine& line, float timeSeconds, float rate) noexcept
        {
            if (timeSeconds != lastTime)
            {
                lastTime = timeSeconds;
                float samples = timeSeconds * rate;

                // Times come from the controls' laws and stay well inside the line; the limit
                // only keeps a broken value from reading outside it.
                const float longest = (float) (line.getLength() - 1);
                if (! (samples >= 0.0f)) samples = 0.0f;
                if (samples > longest)   samples = longest;

                delayInSamples = samples;
                delay = (int) samples;
                eta = 1.0f - (samples - (float) delay);
            }

            return line.readAllpass (delay, eta, state);
        }

        // For reads that sweep the whole line (a pitch shifter's sawtooth taps, a modulated
        // allpass): sets d and eta from a position in samples, which may reach the ring's length
        // exactly. A position at or past the end wraps round to the start, so the pair of samples
        // read (d and d + 1 writes ago) never leaves the ring; a negative, NaN or absurd position
        // reads at 0. d and eta hold until the next call; readAtPosition reads there.
        void setWrappedPosition (const DelayLine& line, float samples) noexcept
        {
            const float length = (float) line.getLength();

            if (! (samples >= 0.0f && samples < 1.0e9f))
                samples = 0.0f;

            if (samples >= length)
            {
                samples -= length;

                if (samples >= length)
                    samples = std::fmod (samples, length);
            }

            lastTime = -1.0f; // a later read() recomputes from its time
            delayInSamples = samples;
            delay = juce::jlimit (0, line.getLength() - 1, (int) samples);
            eta = 1.0f - (samples - (float) delay);
        }

        float readAtPosition (const DelayLine& line) noexcept { return line.readAllpass (delay, eta, state); }

        // A read whose delay (in samples) moves every sample, as in the swept effects: d and eta
        // are split afresh each time and the cached time is left alone. The same limits as read.
        float readSwept (const DelayLine& line, float samples) noexcept
        {
            const float longest = (float) (line.getLength() - 1);
            if (! (samples >= 0.0f)) samples = 0.0f;
            if (samples > longest)   samples = longest;

            const int d = (int) samples;
            return line.readAllpass (d, 1.0f - (samples - (float) d), state);
        }
    };

    // Per-sample glide of a delay time towards the block's target, half-life about 80 ms:
    // s' = s + (target - s) x coefficient, with coefficient = 0.693147 / max(1, 0.08 x rate).
    // In float the glide stalls a little short of the target (a few samples at most).
    struct DelayTimeSmoother
    {
        float smoothed = 0.0f;
        float coefficient = 0.693147f / (0.08f * 44100.0f);

        void setSampleRate (float rate) noexcept { coefficient = 0.693147f / juce::jmax (1.0f, 0.08f * rate); }

        void fill (float* times, int numSamples, float target) noexcept
        {
            if (smoothed == target)
            {
                std::fill (times, times + numSamples, smoothed);
                return;
            }

            float s = smoothed;
            for (int i = 0; i < numSamples; ++i)
            {
                const float next = s + (target - s) * coefficient;
                times[i] = next;
                s = next + 1e-25f;
            }
            smoothed = s;
        }
    };

    // DC blocker in a delay's feedback path: o = f - previous f + 0.995 x previous o.
    struct FeedbackDcBlocker
    {
        float previousInput = 0.0f;
        float previousOutput = 0.0f;

        void clear() noexcept { previousInput = previousOutput = 0.0f; }

        float process (float f) noexcept
        {
            const float o = f - previousInput + 0.995f * previousOutput;
            previousInput = f;
            previousOutput = o;
            return o;
        }
    };

    // A glide that moves a left and a right filter twice as finely as the block rate: per block
    // the left filter takes the ramp's first step and the right one its second, or the target when
    // the first step was the last. A glide of an even number of steps (38 at 96 kHz) ends on the
    // right filter's step: the left one takes that value too, rather than stop a step short.
    template <typename SetLeft, typename SetRight>
    void stepFilterPair (LinearRamp& ramp, SetLeft&& setLeft, SetRight&& setRight) noexcept
    {
        if (ramp.stepsLeft < 1)
            return;

        setLeft (ramp.next());

        if (ramp.stepsLeft < 1)
        {
            setRight (ramp.target);
            return;
        }

        const float second = ramp.next();
        setRight (second);

        if (ramp.stepsLeft < 1)
            setLeft (second);
    }

    // Short dip of the feedback gain while a delay time changes, so the glide does not ring.
    // start(depth) aims the ramp at the depth (on every time update); nextBlock() gives the
    // block's factor and, once the ramp has arrived at the depth, turns it back towards 1.
    struct FeedbackDip
    {
        LinearRamp ramp;

        void start (float depth) noexcept
        {
            if (ramp.target != depth)
                ramp.setTarget (depth);
        }

        float nextBlock() noexcept
        {
            const float value = ramp.next();

            if (ramp.stepsLeft < 1 && ramp.target != 1.0f)
                ramp.setTarget (1.0f);

            return value;
        }
    };
}
