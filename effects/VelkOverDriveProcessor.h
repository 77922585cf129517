#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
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

    // The shaper for one driven sample: one wrap by 2 pi, then the parabolic sine.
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
class VelkOverDriveProcessor : public VelkFxProcessorBase
{
public:
    VelkOverDriveProcessor() = default;
    ~VelkOverDriveProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int newBlockSize) override;
    void reset() override;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int index, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    OverDriveCore* getCore (int channel) const noexcept { return channel == 0 ? left.get() : right.get(); }

    static float driveForKnob (float v) noexcept { return velk::expKnob (v) * 39.0f + 1.0f; }

private:
    std::unique_ptr<OverDriveCore> left, right;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkOverDriveProcessor)
};
