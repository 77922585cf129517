#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"

// State-variable band-pass that colours the PingPong's repeats; quality about 3.5. The centre
// stays between 30 Hz and half the sample rate.
struct PingPongBandPass
{
    static constexpr float k = 0.28488168f;

    float sampleRate = 44100.0f;
    float period = 1.0f / 44100.0f;
    float centre = 12000.0f;
    float g = 0.0f, kPlusG = 0.0f, h = 0.0f;
    float s1 = 0.0f, s2 = 0.0f;

    void setSampleRate (float rate) noexcept;
    void setCentre (float hz) noexcept;
    void updateCoefficients() noexcept;
    void clear() noexcept { s1 = s2 = 0.0f; }
    void process (float* samples, int numSamples) noexcept;
};

// Both channels of the PingPong delay: two 9 s lines whose feedback crosses over, so repeats
// bounce between the channels. The left time is free or synced, the right one the left times
// an offset factor; each line is read with allpass interpolation at a per-sample smoothed time,
// with a DC blocker and a short dip in the feedback path. An optional band-pass colours the
// repeats, which are added with a level to the dry signal.
class PingPongDelayCore
{
public:
    explicit PingPongDelayCore (float rate);

    // A new host rate: new ramp lengths (each ramp but the centre's jumps to its target),
    // filter coefficients, new silent lines and time glides from 0 again.
    void setSampleRate (float rate);

    void prepareDelayLine();
    void updateDelayTime();
    void reset();
    void resizeBuffers (int numSamples);
    void process (float* left, float* right, int numSamples);

    // Controls (knob and button values 0..1).
    void setTimeKnob (float x);
    void setOffsetKnob (float x);
    void setFeedbackKnob (float x);
    void setCentreKnob (float x);
    void setLevelKnob (float x);
    void setSync (bool on);
    void setBandPass (bool on);
    void setTempo (float bpm);

    float getTempo() const noexcept { return tempo; }
    float getTimeTarget() const noexcept { return timeRamp.target; }
    float getOffsetTarget() const noexcept { return offsetRamp.target; }
    float getFeedbackDipTarget() const noexcept { return dip.ramp.target; }
    float getSmoothedTime (int side) const noexcept { return smoother[side].smoothed; }
    bool isBandPassOn() const noexcept { return bandPassOn; }
    const PingPongBandPass& getBandPass (int side) const noexcept { return bandPass[side]; }

private:
    void setRampLengths (bool includingCentre);

    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    float appliedGain = 0.5f;

    juce::AudioBuffer<float> wetBuffer { 2, 512 };
    juce::AudioBuffer<float> timeBuffer { 2, 4096 };

    LinearRamp timeRamp, offsetRamp, feedbackRamp, centreRamp, levelRamp;
    velk::FeedbackDip dip;

    PingPongBandPass bandPass[2];
    velk::FeedbackDcBlocker dcBlocker[2];

    float timeKnob = 0.5f;
    bool bandPassOn = false;
    bool syncOn = false;

    velk::DelayLine line[2];
    velk::FractionalTap tap[2];
    velk::DelayTimeSmoother smoother[2];

    JUCE_DECLARE_NON_COPYABLE (PingPongDelayCore)
};
