#pragma once

#include <array>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"
#include "effects/EffectDsp.h"

// Both channels of the M-Tap delay: a 9 s line per channel read by four taps at 1/4, 1/2, 3/4
// and the whole of the delay time. A pattern row switches taps on or off, or in the pan mode
// places every tap between left and right (the feedback then crosses between the lines). The
// last tap feeds back through a DC blocker; the taps' sum is damped and added with a level to
// the dry signal.
class MTapDelayCore
{
public:
    static constexpr int numTaps = 4;
    static constexpr int numModes = 12;

    // Per row, one value per tap (1/4, 1/2, 3/4, 1): the gain in the normal mode, the position
    // between left (0) and right (1) in the pan mode.
    static const float normalTable[numModes][numTaps];
    static const float panTable[numModes][numTaps];

    explicit MTapDelayCore (float rate);

    // A new host rate: new ramp lengths (each ramp jumps to its target), filter coefficients with
    // cleared states and new silent lines.
    void setSampleRate (float rate);

    void prepareDelayLine();
    void updateDelayTime();
    void updateTapGains();
    void reset();
    void resizeBuffers (int numSamples);
    void process (float* left, float* right, int numSamples);

    // Controls (knob and button values 0..1).
    void setTimeKnob (float x);
    void setModeKnob (float x);
    void setFeedbackKnob (float x);
    void setDampingKnob (float x);
    void setLevelKnob (float x);
    void setSync (bool on);
    void setPanMode (bool on);
    void setTempo (float bpm);

    float getTempo() const noexcept { return tempo; }
    float getTimeTarget() const noexcept { return timeRamp.target; }
    float getFeedbackTarget() const noexcept { return feedbackRamp.target; }
    float getFeedbackDipTarget() const noexcept { return dip.ramp.target; }
    float getCutoffTarget() const noexcept { return cutoffRamp.target; }
    int getMode() const noexcept { return mode; }
    bool isPanMode() const noexcept { return panMode; }
    float getTapGainTarget (int tapIndex, int side) const noexcept { return taps[(size_t) tapIndex].gain[side].target; }

private:
    struct Tap
    {
        velk::FractionalTap read[2]; // left and right line
        LinearRamp gain[2];
    };

    void setRampLengths();

    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    float appliedGain = 0.5f;

    std::array<Tap, numTaps> taps;

    juce::AudioBuffer<float> wetBuffer { 2, 512 };

    LinearRamp timeRamp, feedbackRamp, cutoffRamp, levelRamp;
    velk::FeedbackDip dip;

    velk::OnePoleSection timeSmoothing;
    velk::OnePoleSection damping[2];
    velk::FeedbackDcBlocker dcBlocker[2];

    float timeKnob = 0.5f;

    velk::DelayLine line[2];
    juce::AudioBuffer<float> timeBuffer { 1, 4096 };

    bool syncOn = false;
    bool panMode = false;
    int mode = 0;

    JUCE_DECLARE_NON_COPYABLE (MTapDelayCore)
};
