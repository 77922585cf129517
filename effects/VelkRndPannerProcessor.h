#pragma once

#include "effects/StereoCoreEffect.h"
#include "engine/LinearRamp.h"

// The random panner of both channels: at a set rate it draws a pan position p around the
// centre within a range and glides the left and right levels to approxSqrt(1 - p) and
// approxSqrt(p).
class RndPannerCore
{
public:
    explicit RndPannerCore (float rate);

    void setSampleRate (float rate);
    void resizeBuffers (int numSamples);

    // New seed, counter 0, previous wet gain 1; the levels keep gliding to their targets.
    void reset();

    void process (float* left, float* right, int numSamples) noexcept;

    void setRateHz (float hz) noexcept;
    void setRange (float r) noexcept { range = r; }
    void setGain (float g) noexcept { gain = g; }
    void setDryWet (float knobValue) noexcept;

    // Left and right levels for a pan position 0..1.
    static std::pair<float, float> levelsFor (float position) noexcept;

    // The levels glide to each new position over floor(rate x glideK) blocks, as the other
    // controls do, and within each block sample by sample (no zipper steps at block edges).
    static constexpr double glideK = 0.0004;

    float getRateHz() const noexcept { return rateHz; }
    float getRange() const noexcept { return range; }
    float getCounter() const noexcept { return counter; }
    float getGain() const noexcept { return gain; }
    float getWetLevel() const noexcept { return wetLevel; }
    const LinearRamp& getDryRamp() const noexcept { return dryRamp; }
    const LinearRamp& getLeftRamp() const noexcept { return leftRamp; }
    const LinearRamp& getRightRamp() const noexcept { return rightRamp; }

private:
    void setRampLengths();
    void drawPosition() noexcept;

    float sampleRate = 44100.0f;
    float rateHz = 1.4142135f;
    float counter = 0.0f;
    float increment = 0.0f;
    float range = 0.5f;
    float gain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    float appliedLeft = 0.0f, appliedRight = 0.0f; // levels reached at the end of the last block

    juce::AudioBuffer<float> work;
    LinearRamp dryRamp, leftRamp, rightRamp;
    juce::Random generator;

    JUCE_DECLARE_NON_COPYABLE (RndPannerCore)
};

// Effect type 10, "Random Pan". No LFO and no "Width" button.
// Controls: knob 1 rate (0.1 to 20 Hz), 2 Range (0.1 to 1), 3 Smooth (no effect), 4 Gain,
// 5 D/W.
class VelkRndPannerProcessor : public StereoCoreEffect<RndPannerCore, 1>
{
public:
    VelkRndPannerProcessor();
    ~VelkRndPannerProcessor() override;

private:
    std::unique_ptr<RndPannerCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void resetControls() override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkRndPannerProcessor)
};
