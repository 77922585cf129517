#include "engine/Limiter2.h"

#include <cmath>

void Limiter2::FastEnvelope::updateCoefficient()
{
    const float samples = timeMs * sampleRate;
    coefficient = (std::isfinite (samples) && samples > 0.0f) ? std::pow (0.01f, 1000.0f / samples) : 0.0f;
}

Limiter2::Limiter2 (float rate)
    : sampleRate (rate),
      lookAhead ((int) (rate * 0.001f)),
      heldPeak (ceiling),
      envelope (ceiling)
{
    attack.setSampleRate (rate);
    release.setSampleRate (rate);
    attack.setTimeMs (1.0f);
    release.setTimeMs (10.0f);
    attack.setTimeMs (1.0f);
    release.setTimeMs (30.0f);

    delayLine.clear();
    peak.clear();
    gain.clear();
    inputCopy.clear();
    absolute.clear();
}

void Limiter2::setUpStandard() noexcept
{
    lookAhead = standardLookAhead();
    setAttackMs (5.0f);
    release.setTimeMs (300.0f);
    ceilingDb = -0.3f;
    ceiling = 0.9660509f;
}

void Limiter2::setAttackMs (float ms) noexcept
{
    attackMs = ms;
    attack.setTimeMs (ms * juce::jmin (1.0f, lookAheadRate / attack.sampleRate));
}

void Limiter2::setSampleRate (float rate) noexcept
{
    attack.setSampleRate (rate);
    release.setSampleRate (rate);
    setAttackMs (attackMs);
}

void Limiter2::clearState() noexcept
{
    delayLine.clear();
    clearWindow (windowLength);
    holdCounter = 0;
    heldPeak = envelope = ceiling;
}

void Limiter2::clearWindow (int length) noexcept
{
    windowLength = length;
    previousRunTail.fill (0.0f);
    runMaximum = 0.0f;
    runPosition = 0;
}

void Limiter2::setMaximumBlockSize (int numSamples)
{
    if (numSamples < 513)
        return;

    // Memory already held is reused, so a later, smaller announcement never reallocates.
    for (auto* b : { &peak, &gain, &inputCopy, &absolute })
        b->setSize (b->getNumChannels(), numSamples, false, true, true);
}

void Limiter2::process (float* left, float* right, int numSamples) noexcept
{
    // Owners announce long blocks first; a block longer than the work buffers anyway is
    // processed in pieces rather than overrunning them.
    const int capacity = peak.getNumSamples();

    while (numSamples > 0)
    {
        const int n = juce::jmin (numSamples, capacity);
        processChunk (left, right, n);
        left += n;
        right += n;
        numSamples -= n;
    }
}

void Limiter2::processChunk (float* left, float* right, int n) noexcept
{
    using FVO = juce::FloatVectorOperations;

    float* copyL = inputCopy.getWritePointer (0);
    float* copyR = inputCopy.getWritePointer (1);
    float* absL = absolute.getWritePointer (0);
    float* absR = absolute.getWritePointer (1);
    float* peaks = peak.getWritePointer (0);
    float* gains = gain.getWritePointer (0);
    float* lineL = delayLine.getWritePointer (0);
    float* lineR = delayLine.getWritePointer (1);

    FVO::copy (copyL, left, n);
    FVO::copy (copyR, right, n);
    FVO::abs (absL, left, n);
    FVO::abs (absR, right, n);
    FVO::max (peaks, absL, absR, n);

    const float attackCoeff = attack.coefficient;
    const float releaseCoeff = release.coefficient;
    const unsigned int holdLength = (unsigned int) lookAhead;
    constexpr int mask = delayLength - 1;

    // The sample that leaves the delay line now came in lookAhead samples ago: the window covers
    // it and every later one, so each peak is still held on the sample it is played. Owners set
    // the look-ahead once, before the first block; a new length starts an empty window.
    const int length = juce::jlimit (1, delayLength, lookAhead + 1);
    if (length != windowLength)
        clearWindow (length);

    for (int j = 0; j < n; ++j)
    {
        const float e = juce::jmax (ceiling, peaks[j]);

        // An equal peak restarts the hold too: otherwise, on a signal whose peaks repeat at the
        // same value, the hold ran out while such a peak was still in the delay line.
        ++holdCounter;
        if ((unsigned int) holdCounter >= holdLength || e >= heldPeak)
        {
            heldPeak = e;
            holdCounter = 0;
        }

        // A restarted hold forgets smaller peaks that came in after the one it held and are
        // still in the delay line: the window's maximum keeps them. Where the hold already
        // covers them (input under the ceiling, also while the ceiling moves) nothing changes.
        const float p = juce::jmax (0.0f, peaks[j]); // a NaN is passed over, as e passes it over
        runPeaks[(size_t) runPosition] = p;
        runMaximum = juce::jmax (runMaximum, p);
        heldPeak = juce::jmax (heldPeak, previousRunTail[(size_t) runPosition + 1], runMaximum);

        if (++runPosition == windowLength)
        {
            float tail = 0.0f;
            for (int k = windowLength; --k >= 0;)
                previousRunTail[(size_t) k] = tail = juce::jmax (tail, runPeaks[(size_t) k]);

            runMaximum = 0.0f;
            runPosition = 0;
        }

        const float f = heldPeak;
        envelope = f + (envelope - f) * (f > envelope ? attackCoeff : releaseCoeff);
        gains[j] = ceiling / envelope;

        const int readIndex = (writeIndex - lookAhead) & mask;
        left[j] = lineL[readIndex];
        right[j] = lineR[readIndex];
        lineL[writeIndex] = copyL[j];
        lineR[writeIndex] = copyR[j];
        writeIndex = (writeIndex + 1) & mask;
    }

    FVO::multiply (left, gains, n);
    FVO::multiply (right, gains, n);
}
