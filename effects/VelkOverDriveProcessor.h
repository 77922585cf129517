#pragma once

#include "effects/StereoCoreEffect.h"
#include "effects/DynamicsDsp.h"

// One channel of the overdrive: blend towards the rectified signal, drive, parabolic sine
// shaper, normalisation, damping low-pass, dry mix and output volume.
class OverDriveCore
{
public:
    explicit OverDriveCore (float rate);

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void process (float* samples, int numSamples, bool active) noexcept;

    // The shaper for one driven sample: wrapped by 2 pi into -pi..pi, then the parabolic sine.
    static float shape (float w) noexcept;

    float sampleRate;
    float phaseLimit = 1.5707964f;
    float gain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    LinearRamp rect, dry, drive, volume;
    velk::DampingLowPass damping;

private:
    juce::AudioBuffer<float> work;
};

// Effect type 17, "OverDrive".
class VelkOverDriveProcessor : public StereoCoreEffect<OverDriveCore>
{
public:
    VelkOverDriveProcessor();
    ~VelkOverDriveProcessor() override;

    static float driveForKnob (float v) noexcept { return velk::expKnob (v) * 39.0f + 1.0f; }

private:
    std::unique_ptr<OverDriveCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkOverDriveProcessor)
};
