#pragma once

#include <array>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/EnvelopeDetector.h"

// Stereo-linked look-ahead peak limiter. Both channels are delayed by `lookAhead` samples while
// the gain follows a held peak of the undelayed input, so the gain is already down when a peak
// leaves the delay line. Audio thread only, except setSampleRate and setMaximumBlockSize.
class Limiter2
{
public:
    class FastEnvelope : public EnvelopeDetector
    {
    public:
        void setTimeMs (float ms) override { timeMs = ms; updateCoefficient(); }
        float getTimeMs() const override { return timeMs; }
        void setSampleRate (float rate) override { sampleRate = rate; updateCoefficient(); }
        float getSampleRate() const override { return sampleRate; }
        void updateCoefficient() override;

        float sampleRate = 44100.0f;
        float timeMs = 1.0f;
        float coefficient = 0.0f;
    };

    static constexpr int delayLength = 1024;

    // The look-ahead every owner uses: 5 ms at 44100 Hz, kept in samples at every rate.
    static constexpr float lookAheadRate = 44100.0f;
    static int standardLookAhead() noexcept { return (int) (lookAheadRate * 0.0050000004f); }

    explicit Limiter2 (float rate);

    // Owners' common set-up: 220-sample look-ahead, 5 ms attack, 300 ms release, -0.3 dB ceiling.
    void setUpStandard() noexcept;

    // The attack time at 44100 Hz and below. Above it the attack keeps its length in samples, as
    // the look-ahead does: a longer attack would not close on a peak before the peak leaves the
    // delay line, and peaks would pass the ceiling.
    void setAttackMs (float ms) noexcept;

    void setSampleRate (float rate) noexcept;
    void setMaximumBlockSize (int numSamples);

    // Empties the delay line and puts the gain back on the ceiling (audio thread).
    void clearState() noexcept;
    void process (float* left, float* right, int numSamples) noexcept;

    float sampleRate;
    float ceilingDb = 0.0f;
    float ceiling = 1.0f;
    int lookAhead;
    int holdCounter = 0;
    float heldPeak;
    FastEnvelope attack, release;
    float envelope;
    float attackMs = 1.0f;

private:
    void processChunk (float* left, float* right, int numSamples) noexcept;
    void clearWindow (int length) noexcept;

    juce::AudioBuffer<float> delayLine { 2, delayLength };
    int writeIndex = 0;

    // The loudest input of the last windowLength samples, taken in runs of windowLength: the
    // window is the tail of the previous run (its maxima from each position to its end) and the
    // head of the current one (its running maximum). Constant work per sample, no branches on
    // the signal.
    std::array<float, delayLength> runPeaks {};
    std::array<float, delayLength + 1> previousRunTail {};
    float runMaximum = 0.0f;
    int runPosition = 0, windowLength = 0;

    juce::AudioBuffer<float> peak { 1, 512 }, gain { 1, 512 }, inputCopy { 2, 512 }, absolute { 2, 512 };

    JUCE_DECLARE_NON_COPYABLE (Limiter2)
};
