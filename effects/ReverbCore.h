#pragma once

#include <array>
#include <memory>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"
#include "effects/EffectDsp.h"

// The plate reverb: mono input, pre-delay, input low-pass and four allpass diffusers, then a
// figure-eight tank of two cross-coupled halves whose outputs are the left and right wet signals.
// Line lengths are given in samples at 44.1 kHz and scaled to the rate a line is sized for, so
// the reverb keeps its times (pre-delay, diffusion, decay, modulation) at every rate.

namespace velk::reverb
{
    constexpr float referenceRate = 44100.0f;

    // Samples of a line of `nominal` samples at 44.1 kHz, at another rate (multiplied first, so
    // the reference rate gives `nominal` exactly).
    inline int scaledLength (int nominal, float rate) noexcept
    {
        return DelayLine::lengthFor ((double) rate * (double) nominal / (double) referenceRate, 1.0);
    }
}

// Allpass diffuser: d = the line's oldest sample, v = g d + x, y = d - g v.
struct ReverbDelayLine
{
    float sampleRate = 44100.0f;
    int nominalLength = 44; // samples at 44.1 kHz
    float gain = 0.5f;
    velk::DelayLine line;

    void allocate (float rate)
    {
        sampleRate = rate;
        line.setLength (velk::reverb::scaledLength (nominalLength, rate));
    }

    void clear() noexcept { line.clear(); }

    float process (float x) noexcept
    {
        const float d = line.tap (0);
        const float v = gain * d + x + 1e-25f;
        line.write (v);
        return d - gain * v;
    }
};

// Plain delay of the tank: the line's oldest sample out, the new one in.
struct ReverbTankDelay
{
    float sampleRate = 44100.0f;
    int nominalLength = 132;
    velk::DelayLine line;

    void allocate (float rate)
    {
        sampleRate = rate;
        line.setLength (velk::reverb::scaledLength (nominalLength, rate));
    }

    float process (float x) noexcept
    {
        const float y = line.tap (0);
        line.write (x);
        return y;
    }
};

// One second of line read with allpass interpolation at the ramped pre-delay time.
struct ReverbPreDelay
{
    float sampleRate = 44100.0f;
    velk::DelayLine line;
    velk::FractionalTap tap;
    LinearRamp delayRamp; // seconds

    // Sizes the line for the rate, silent, and forgets the read position (d = 0, eta = 0).
    void allocate (float rate);

    // Silent line and interpolation state; the read position stays.
    void clear() noexcept;

    // Once per block: a gliding time moves the read position, a settled one leaves it.
    void advanceBlock() noexcept;

    // The read position of the time the ramp holds now.
    void followRamp() noexcept;

    float process (float x) noexcept
    {
        const float y = tap.readAtPosition (line);
        line.write (x);
        return y;
    }
};

// Sine table LFO of the modulated allpasses, 0.1 Hz.
struct ReverbSineLfo
{
    float sampleRate = 44100.0f;
    float increment = 0.1f / 44100.0f;
    float phase = 0.0f;
    float lastValue = 0.0f;
    std::array<float, 258> table {};

    explicit ReverbSineLfo (float rate);

    void advance() noexcept
    {
        phase += increment;
        while (phase > 1.0f)
            phase -= 1.0f;
    }

    float read() noexcept;
};

// Allpass whose delay the sine LFO sweeps by 16 samples (at 44.1 kHz; the same time at any rate)
// below its length; the read position is looked up every 16 samples.
struct ReverbModulatedAllpass
{
    float sampleRate = 44100.0f;
    int nominalLength = 44;
    float nominalSeconds = 0.001f;
    float gain = 0.7f;
    float excursion = 0.0f, centre = 0.0f;
    velk::DelayLine line;
    velk::FractionalTap tap;
    std::unique_ptr<ReverbSineLfo> lfo;
    int countdown = 0;

    void allocate (float rate);
    void clear() noexcept;
    float process (float in) noexcept;
};

// Input stage: pre-delay, low-pass at 8 kHz, four diffusers.
struct ReverbInputSection
{
    explicit ReverbInputSection (float rate);

    void setSampleRate (float rate);
    void process (float* mono, int numSamples) noexcept;

    // Every line and state silent; the pre-delay keeps its time.
    void clear() noexcept;

    float sampleRate;
    std::array<ReverbDelayLine, 4> diffusers;
    velk::OnePoleSection lowPass;
    ReverbPreDelay preDelay;
};

// The figure-eight tank, sized for the rate.
class ReverbTank
{
public:
    struct Half
    {
        ReverbModulatedAllpass modulatedAllpass;
        ReverbTankDelay firstDelay;
        velk::OnePoleSection damping;
        ReverbDelayLine allpass;
        ReverbTankDelay secondDelay;
        float feedback = 0.0f;

        float process (float in, float decay) noexcept;
    };

    explicit ReverbTank (float rate);

    // A new rate: silent lines sized for it, the damping at its rate, and the decay and damping
    // glides ended at their targets (the ramps keep their lengths in blocks).
    void setSampleRate (float rate);

    // Both channels in place: channel 0 holds the diffused input on entry, both halves' outputs
    // leave in channels 0 and 1.
    void process (float* left, float* right, int numSamples) noexcept;

    // Every line silent, feedback values and filter states zero; the LFOs run on.
    void clear() noexcept;

    float sampleRate;
    Half left, right;
    LinearRamp decayRamp, dampingRamp;
};

// The whole reverb for both channels: mono sum in, wet pair added to the untouched dry signal.
class ReverbCore
{
public:
    explicit ReverbCore (float rate);
    ~ReverbCore();

    // A new host rate: every line re-sized for it and cleared.
    void setSampleRate (float rate);
    void resizeBuffers (int numSamples);
    void reset() noexcept;
    void process (float* left, float* right, int numSamples) noexcept;

    // Controls (knob values 0..1).
    void setPreDelayKnob (float v) noexcept;
    void setDecayKnob (float v) noexcept;
    void setDampingKnob (float v) noexcept;
    void setMixKnob (float v) noexcept;

    static float preDelaySeconds (float v) noexcept { return std::exp (v * 6.214608f - 6.9077554f); }
    static float decayGain (float v) noexcept { return 0.68f * approxSqrt (v) + 0.3f; }
    static float dampingCutoff (float v) noexcept { return ((std::exp (v * 2.0794415f) - 1.0f) / (-7.0f) + 1.0f) * 1100.0f + 800.0f; }

    float sampleRate;
    float lastMixGain = 0.5f;
    LinearRamp mixRamp;
    std::unique_ptr<ReverbInputSection> input;
    std::unique_ptr<ReverbTank> tank;

private:
    juce::AudioBuffer<float> work { 2, 512 };

    JUCE_DECLARE_NON_COPYABLE (ReverbCore)
};
