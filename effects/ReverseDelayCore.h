#pragma once

#include <array>
#include <vector>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"
#include "effects/DelayWetStage.h"
#include "effects/EffectDsp.h"

// One channel of the Reverse delay: the input is cut into segments as long as the delay time,
// each segment is played backwards through a window that is silent at its start, middle and
// end, and the result feeds a 6 s feedback delay line of the same time. The delayed signal is
// high-passed, optionally damped, and added with a level to the dry signal.
class ReverseDelayCore
{
public:
    ReverseDelayCore();

    // Sets the rate: reverse buffer, filters (the time smoothing keeps its state), ramp lengths
    // (each ramp jumps to its target) and a new silent line.
    void setSampleRate (float rate);
    void setLeftSide (bool isLeft) noexcept { leftSide = isLeft; }

    void prepareDelayLine();
    void updateDelayTime();
    void reset();
    void resizeBuffers (int numSamples);
    void process (float* samples, int numSamples);

    // Controls (knob and button values 0..1).
    void setTimeKnob (float x);
    void setFeedbackKnob (float x);
    void setDampingKnob (float x);
    void setOffsetKnob (float x); // used by the right channel only
    void setLevelKnob (float x);
    void setSync (bool on);
    void setTempo (float bpm);

    // Longest segment in samples: delay times are clipped to 1.5 s.
    static int longestSegmentFor (float rate) noexcept;

    float getTempo() const noexcept { return tempo; }
    float getTimeTarget() const noexcept { return timeRamp.target; }
    float getOffsetTarget() const noexcept { return offsetRamp.target; }
    float getFeedbackTarget() const noexcept { return feedbackRamp.target; }
    float getFeedbackDipTarget() const noexcept { return dip.ramp.target; }
    float getPanTarget() const noexcept { return wetStage.panRamp.target; }
    float getSmoothedTime() const noexcept { return timeSmoothing.state; } // where the time glide has got to
    bool isDampingOn() const noexcept { return wetStage.dampingOn; }
    int getSegmentLength() const noexcept { return segmentLength; }
    int getReverseCapacity() const noexcept { return (int) reverse.size(); }

    static constexpr int windowSize = 2048;

private:
    void setRampLengths();

    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    bool leftSide = true;

    juce::AudioBuffer<float> wetBuffer { 1, 512 };

    LinearRamp timeRamp, offsetRamp, feedbackRamp;
    velk::FeedbackDip dip;
    velk::DelayWetStage wetStage; // damping filter, cutoff, level and pan ramps, applied gain

    velk::OnePoleSection highPass;     // its low-pass output is taken from the delayed signal
    velk::OnePoleSection timeSmoothing;

    float timeKnob = 0.5f;
    bool syncOn = false;

    velk::DelayLine line;
    velk::FractionalTap tap;
    juce::AudioBuffer<float> timeBuffer { 1, 512 };

    // Input of the current and the previous segment, long enough for the longest segment.
    std::vector<float> reverse;
    std::array<float, windowSize + 1> window {};
    int segmentIndex = 0;
    int segmentLength = 0;
    int reverseLength = 44100; // (int) rate: more than half of it in silent input samples restarts a segment
    int silentSamples = 0;
    bool restart = true;

    JUCE_DECLARE_NON_COPYABLE (ReverseDelayCore)
};
