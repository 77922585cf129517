#pragma once

#include <atomic>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/SharedRamp.h"

// Mid/side width of one band. Factor 1 gives the input back, 0 gives mono, 1.99 the widest
// image. The stage drops out of the signal path once the knob is at its centre and the factor
// has glided back to 1.
class StereoWidthStage
{
public:
    static constexpr int rampLength = 22;

    StereoWidthStage();

    // Width knob 0..1; any thread.
    void setWidth (float knob) noexcept;

    // Work buffer for blocks of up to numSamples (never below 512).
    void setMaximumBlockSize (int numSamples);

    void process (float* left, float* right, int numSamples) noexcept;

    bool isActive() const noexcept { return active.load (std::memory_order_relaxed); }
    bool isRunning() noexcept
    {
        const bool ramping = widthFactor.isRunning(); // also takes in a new target
        return ramping || isActive();
    }

    SharedRamp widthFactor;
    float midGain = 0.5f, sideGain = 0.5f;

private:
    std::atomic<bool> active { false };
    juce::AudioBuffer<float> work { 2, 512 };

    JUCE_DECLARE_NON_COPYABLE (StereoWidthStage)
};
