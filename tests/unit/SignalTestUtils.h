/*
 * Shared measurements for the signal-path tests: an in-place radix-2 FFT that returns a one-sided
 * magnitude spectrum, a single-frequency correlation that reads one component's amplitude, a
 * decibel conversion, a finite-value check over a buffer, and a noise fill. The functions keep no
 * state and can be called in any order. Noise from a juce::Random built with a fixed seed repeats
 * from run to run.
 */
#pragma once

#include <cmath>
#include <complex>
#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>

// Measurements shared by the signal-path tests.
namespace velksig
{
    // Magnitude spectrum of a real signal whose length is a power of two.
    inline std::vector<double> magnitudeSpectrum (const std::vector<float>& x)
    {
        // n is taken to be a power of two, because every butterfly stage below splits the array
        // into exact halves.
        const size_t n = x.size();
        std::vector<std::complex<double>> a (x.begin(), x.end());

        // Bit-reversal permutation: j carries the bit-reversed form of i, incremented from the top
        // bit down. For n = 8, i = 1 gives j = 4 and i = 3 gives j = 6. Swapping only when i < j
        // exchanges each pair once.
        for (size_t i = 1, j = 0; i < n; ++i)
        {
            size_t bit = n >> 1;
            for (; j & bit; bit >>= 1)
                j ^= bit;
            j ^= bit;
            if (i < j)
                std::swap (a[i], a[j]);
        }

        // Each pass merges transforms of length len/2 into transforms of length len, using the
        // twiddle step e^(-2πi/len).
        for (size_t len = 2; len <= n; len <<= 1)
        {
            const double angle = -2.0 * juce::MathConstants<double>::pi / (double) len;
            const std::complex<double> wl (std::cos (angle), std::sin (angle));

            for (size_t i = 0; i < n; i += len)
            {
                std::complex<double> w (1.0);
                for (size_t k = 0; k < len / 2; ++k)
                {
                    const auto u = a[i + k];
                    const auto v = a[i + k + len / 2] * w;
                    a[i + k] = u + v;
                    a[i + k + len / 2] = u - v;
                    // w advances by one twiddle step per k, so at step k it equals e^(-2πik/len).
                    w *= wl;
                }
            }
        }

        // Only bins 0..n/2 are kept, since a real input's spectrum is mirrored. The magnitudes are
        // not normalised: a sine of amplitude A sitting exactly on a bin reads A·n/2.
        std::vector<double> mag (n / 2 + 1);
        for (size_t k = 0; k < mag.size(); ++k)
            mag[k] = std::abs (a[k]);
        return mag;
    }

    // Amplitude of the component at `freq` in x (a whole number of periods gives an exact reading).
    inline double amplitudeAt (const float* x, int n, double freq, double sampleRate)
    {
        // A single DFT bin at an arbitrary frequency. The 2/n scale turns it into peak amplitude,
        // so a sine of amplitude 0.5 over whole periods sums to 0.25·n and reads 0.5.
        std::complex<double> sum;
        for (int i = 0; i < n; ++i)
            sum += (double) x[i] * std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * freq * i / sampleRate);
        return 2.0 * std::abs (sum) / n;
    }

    // A ratio of 2 gives about 6.02 dB; a ratio of 0 gives minus infinity.
    inline double gainDb (double ratio) { return 20.0 * std::log10 (ratio); }

    inline bool allFinite (const juce::AudioBuffer<float>& b, int numSamples)
    {
        // Only the first numSamples of each channel are checked, so numSamples must not exceed the
        // buffer length.
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                if (! std::isfinite (b.getSample (ch, i)))
                    return false;
        return true;
    }

    // Deterministic noise in -amp..amp.
    inline void fillNoise (juce::AudioBuffer<float>& b, juce::Random& r, float amp, int numSamples)
    {
        // nextFloat lies in [0, 1), so samples fall in [-amp, amp). Each channel takes its own
        // successive draws from r.
        for (int ch = 0; ch < b.getNumChannels(); ++ch)
            for (int i = 0; i < numSamples; ++i)
                b.setSample (ch, i, amp * (2.0f * r.nextFloat() - 1.0f));
    }
}
