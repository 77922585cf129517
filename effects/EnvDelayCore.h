#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"

// One channel of the EnvDelay: a 5 s feedback delay line whose time is a base time plus or
// minus the input's level times an amount, read with allpass interpolation at a per-sample
// smoothed time, a DC blocker and a short dip in the feedback path, and the panned delayed
// signal added to the dry signal. No damping and no silence test.
class EnvDelayCore
{
public:
    EnvDelayCore (bool leftSide, float rate);

    // A new host rate: new ramp lengths (each ramp jumps to its target), a new silent line and a
    // time glide from 0 again.
    void setSampleRate (float rate);

    void prepareDelayLine();
    void updateDelayTime();
    void reset();
    void resizeBuffers (int numSamples);

    // envelope: the block's input level, the same for both channels.
    void process (float* samples, int numSamples, float envelope);

    // Controls (knob and button values 0..1).
    void setTimeKnob (float x);
    void setEnvelopeKnob (float x);
    void setFeedbackKnob (float x);
    void setPanKnob (float x);
    void setLevelKnob (float x);
    void setSync (bool on);
    void setEnvelopeShortens (bool on);
    void setTempo (float bpm);

    float getTempo() const noexcept { return tempo; }
    float getBaseTimeTarget() const noexcept { return timeRamp.target; }
    float getTimeTarget() const noexcept { return targetTime; } // base time moved by the envelope
    float getSmoothedTime() const noexcept { return smoother.smoothed; }
    float getEnvelopeAmount() const noexcept { return envelopeAmount; }
    float getFeedbackDipTarget() const noexcept { return dip.ramp.target; }

private:
    void setRampLengths();

    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    const bool leftSide;
    float appliedGain = 0.5f;
    bool syncOn = false;
    float timeKnob = 0.5f;
    float envelopeAmount = 0.5f;
    float envelopeSign = 1.0f;
    float targetTime = 0.0f;

    juce::AudioBuffer<float> wetBuffer { 1, 512 };
    juce::AudioBuffer<float> timeBuffer { 1, 4096 };

    LinearRamp timeRamp, panRamp, feedbackRamp, levelRamp;
    velk::FeedbackDip dip;

    velk::DelayLine line;
    velk::FractionalTap tap;
    velk::DelayTimeSmoother smoother;
    velk::FeedbackDcBlocker dcBlocker;

    JUCE_DECLARE_NON_COPYABLE (EnvDelayCore)
};
