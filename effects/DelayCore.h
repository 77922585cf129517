#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"
#include "effects/DelayWetStage.h"

// One channel of the Delay effect: a 5 s feedback delay line read with allpass interpolation at a
// per-sample smoothed time, a DC blocker and a short dip in the feedback path, and the damped,
// panned delayed signal added to the dry signal.
class DelayCore
{
public:
    DelayCore (bool leftSide, float rate);

    // A new host rate: new ramp lengths (each ramp jumps to its target), damping coefficient,
    // a new silent line and a time glide from 0 again.
    void setSampleRate (float rate);

    void prepareDelayLine();
    void updateDelayTime();
    void reset();
    void resizeBuffers (int numSamples);
    void process (float* samples, int numSamples);

    // Controls (knob and button values 0..1).
    void setTimeKnob (float x);
    void setFeedbackKnob (float x);
    void setDampingKnob (float x);
    void setPanKnob (float x);
    void setLevelKnob (float x);
    void setSync (bool on);
    void setTempo (float bpm);

    float getTempo() const noexcept { return tempo; }
    float getTimeTarget() const noexcept { return timeRamp.target; }
    float getSmoothedTime() const noexcept { return smoother.smoothed; }
    float getFeedbackDipTarget() const noexcept { return dip.ramp.target; }
    bool isDampingOn() const noexcept { return wetStage.dampingOn; }
    bool isSyncOn() const noexcept { return syncOn; }

private:
    void setRampLengths();

    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    const bool leftSide;

    juce::AudioBuffer<float> wetBuffer { 1, 512 };
    juce::AudioBuffer<float> timeBuffer { 1, 4096 };

    LinearRamp timeRamp, feedbackRamp;
    velk::FeedbackDip dip;
    velk::DelayWetStage wetStage; // damping filter, cutoff, level and pan ramps, applied gain
    velk::FeedbackDcBlocker dcBlocker;

    float timeKnob = 0.5f;
    bool syncOn = false;

    velk::DelayLine line;
    velk::FractionalTap tap;
    velk::DelayTimeSmoother smoother;

    JUCE_DECLARE_NON_COPYABLE (DelayCore)
};
