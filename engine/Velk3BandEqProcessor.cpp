/*
 * Bell filters in state-variable form. Each EqBellSection turns frequency, Q and gain into
 * coefficients once per block, but only while its frequency ramp moves or after a gain or rate
 * change has set dirty. It then filters left and right with separate state pairs.
 * Velk3BandEqProcessor maps 0..1 knobs to gain and frequency targets and runs its low, mid and
 * high sections in series, in place, on the first two channels.
 */
#include "engine/Velk3BandEqProcessor.h"

#include <cmath>

//==============================================================================
EqBellSection::EqBellSection()
{
    frequencyRamp.setTarget (4000.0f);
    frequencyRamp.setLength (LinearRamp::lengthFor (sampleRate, 0.0004));
    computeCoefficients (4000.0f);
}

void EqBellSection::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    inverseRate = 1.0f / rate;
    frequencyRamp.setLength (LinearRamp::lengthFor (rate, 0.0004));
    dirty.store (true, std::memory_order_relaxed);
}

void EqBellSection::setGainDb (float dB) noexcept
{
    // Stores dB / 40 so that A = 10 ^ (dB / 40) and A * A is the linear peak gain; for +12 dB the
    // exponent is 0.3, A is about 1.995 and A * A about 3.98.
    gainExponent.store (dB / 40.0f, std::memory_order_relaxed);
    // Release pairs with the acquire in process, so a block that sees dirty also sees the new
    // exponent.
    dirty.store (true, std::memory_order_release);
}

void EqBellSection::computeCoefficients (float f) noexcept
{
    // Cleared before the gain is read, so a gain change racing with this block is picked up
    // at the next one.
    dirty.store (false, std::memory_order_relaxed);

    frequency = f;
    const float A = std::pow (10.0f, gainExponent.load (std::memory_order_acquire));
    const float w = f * 3.1415927f * inverseRate;
    const float w2 = w * w;
    // g approximates tan (w) by w + w^3/3 + 2w^5/15; at 1 kHz and 44100 Hz, w is about 0.07124 and
    // g about 0.07136.
    const float g = w + 0.333333f * w2 * w + 0.133333f * w2 * w2 * w;
    const float k = 1.0f / (q * A);
    a1 = 1.0f / ((k + g) * g + 1.0f);
    a2 = a1 * g;
    a3 = a1 * g * g;
    m1 = (A * A - 1.0f) * k;
}

void EqBellSection::filter (float* x, int n, float& s1, float& s2) const noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float in = x[i];
        const float bp = (in - s2) * a2 + a1 * s1;
        const float lp = s2 + a2 * s1 + a3 * (in - s2);
        // The tiny offset keeps both states from decaying into denormals once the input goes
        // silent.
        s1 = 2.0f * bp - s1 + 1e-25f;
        s2 = 2.0f * lp - s2 + 1e-25f;
        x[i] = in + m1 * bp;
    }
}

void EqBellSection::process (float* left, float* right, int n) noexcept
{
    // While the ramp runs, next is taken once per block, so the frequency moves in block-sized
    // steps; computeCoefficients also clears dirty and reads the gain, so a pending gain change
    // lands in the same call.
    if (frequencyRamp.isRunning())
        computeCoefficients (frequencyRamp.next());
    else if (dirty.load (std::memory_order_acquire))
        computeCoefficients (frequencyRamp.ramp.target);

    filter (left, n, states[0], states[1]);
    filter (right, n, states[2], states[3]);
}

//==============================================================================
Velk3BandEqProcessor::Velk3BandEqProcessor()
{
    initialise();

    struct Setup { EqBellSection& section; float frequency; float q; };

    for (auto s : { Setup { low, 100.0f, 0.75f }, Setup { mid, 1000.0f, 1.7f }, Setup { high, 10000.0f, 0.75f } })
    {
        s.section.frequencyRamp.setLength (LinearRamp::lengthFor (sampleRate, 0.0004));
        s.section.sampleRate = sampleRate;
        s.section.inverseRate = 1.0f / sampleRate;
        s.section.dirty = true;
        s.section.setTargetFrequency (s.frequency);
        s.section.q = s.q;
    }
}

Velk3BandEqProcessor::~Velk3BandEqProcessor() = default;

void Velk3BandEqProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    tempo = 120.0f;
    largestBlock = 0;
}

// Exponential knob maps: low runs from 30 Hz at 0 to 400 Hz at 1 (about 110 Hz at 0.5), mid from
// 200 Hz to 5 kHz, high from 2.5 kHz to 18 kHz.
float Velk3BandEqProcessor::lowFrequencyFor (float knob) noexcept  { return std::exp (2.5902672f * knob + 3.4011974f); }
float Velk3BandEqProcessor::midFrequencyFor (float knob) noexcept  { return std::exp (3.2188754f * knob + 5.2983174f); }
float Velk3BandEqProcessor::highFrequencyFor (float knob) noexcept { return std::exp (1.974081f * knob + 7.824046f); }

void Velk3BandEqProcessor::parameterChanged (const juce::String& id, float v)
{
    if (! std::isfinite (v))
        return;

    // gainDbFor maps 0..1 to -12..+12 dB, so 0.5 gives 0 dB.
    if (id == "mastereq_lowgain")       low.setGainDb (gainDbFor (v));
    else if (id == "mastereq_midgain")  mid.setGainDb (gainDbFor (v));
    else if (id == "mastereq_highgain") high.setGainDb (gainDbFor (v));
    else if (id == "mastereq_lowfreq")  low.setTargetFrequency (lowFrequencyFor (v));
    else if (id == "mastereq_midfreq")  mid.setTargetFrequency (midFrequencyFor (v));
    else if (id == "mastereq_highfreq") high.setTargetFrequency (highFrequencyFor (v));
}

void Velk3BandEqProcessor::prepareToPlay (double rate, int maxBlock)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        for (auto* section : { &low, &mid, &high })
            section->setSampleRate (sampleRate);
    }

    if (maxBlock > 0 && maxBlock != largestBlock)
        largestBlock = maxBlock;

    setPlayConfigDetails (2, 2, sampleRate, juce::jmax (1, maxBlock));
}

void Velk3BandEqProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int n)
{
    if (n <= 0 || buffer.getNumChannels() < 2)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    low.process (left, right, n);
    mid.process (left, right, n);
    high.process (left, right, n);
}
