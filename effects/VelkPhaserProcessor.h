#pragma once

#include <array>
#include "effects/LfoStereoEffect.h"
#include "effects/EffectDsp.h"
#include "engine/LinearRamp.h"

// First-order allpass in biquad form (b0 = a1 = c, b1 = 1, b2 = a2 = 0) whose corner follows
// the LFO, its coefficient recomputed on every ninth sample.
struct PhaserAllpassStage
{
    float sampleRate = 44100.0f;
    float period = 1.0f / 44100.0f;
    float frequency = 60.0f; // used by a rate change; the swept corners are not stored
    float b0 = 0.0f, b1 = 1.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    int countdown = 0;

    PhaserAllpassStage() { setCorner (frequency); }

    // c = (tan - 1) / (tan + 1) of the corner, with the tangent from its series.
    static float coefficientFor (float cornerHz, float period) noexcept;

    void setCorner (float cornerHz) noexcept
    {
        b0 = a1 = coefficientFor (cornerHz, period);
    }

    void setSampleRate (float rate) noexcept
    {
        sampleRate = rate;
        period = 1.0f / rate;
        setCorner (frequency);
        clearStates();
    }

    void clearStates() noexcept { x1 = x2 = y1 = y2 = 0.0f; }

    float process (float in, float cornerHz) noexcept
    {
        if (countdown < 1)
        {
            setCorner (cornerHz);
            countdown = 8;
        }
        else
        {
            --countdown;
        }

        const float y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        y2 = y1 + 1e-25f;
        y1 = y + 1e-25f;
        x2 = x1 + 1e-25f;
        x1 = in + 1e-25f;
        return y;
    }

    bool isFinite() const noexcept { return std::isfinite (x1 + x2 + y1 + y2); }
};

// One channel of the phaser: three swept allpass stages in series, the last one's output fed
// back through a soft saturation and a high-pass; the wet signal is the chain's output.
class PhaserCore
{
public:
    static constexpr int numStages = 3;

    explicit PhaserCore (float rate);

    void setSampleRate (float rate);
    void resizeBuffers (int numSamples);

    // Stage and filter states and the feedback sample 0, gain 1, previous wet gain 0.707.
    void reset() noexcept;

    void process (float* samples, const float* phases, int numSamples) noexcept;

    void setDepthTarget (float target) noexcept { modRamp.setTarget (target); }
    void setFeedbackTarget (float target) noexcept { feedbackRamp.setTarget (target); }
    void setGain (float g) noexcept { gain = g; }
    void setDryWet (float knobValue) noexcept;

    // Corner of a stage (0..2) at sweep value l = t^2 x depth.
    static float cornerHz (int stage, float l) noexcept;

    const PhaserAllpassStage& getStage (int i) const noexcept { return stages[(size_t) i]; }
    const LinearRamp& getDryRamp() const noexcept { return dryRamp; }
    const LinearRamp& getFeedbackRamp() const noexcept { return feedbackRamp; }
    const LinearRamp& getModRamp() const noexcept { return modRamp; }
    float getWetLevel() const noexcept { return wetLevel; }
    float getFeedbackSample() const noexcept { return feedbackSample; }

private:
    void setRampLengths();

    float sampleRate = 44100.0f;
    float depth = 0.5f, feedback = 0.5f;
    float feedbackSample = 0.0f;
    float gain = 1.0f, wetLevel = 0.707f, previousWetGain = 0.707f;

    std::array<PhaserAllpassStage, numStages> stages;
    velk::OnePoleSection feedbackHighPass;
    juce::AudioBuffer<float> work;
    LinearRamp dryRamp, feedbackRamp, modRamp;

    JUCE_DECLARE_NON_COPYABLE (PhaserCore)
};

// Effect type 7, "Phaser".
// Controls: knob 1 rate (0.05 to 20 Hz), 2 Mod (sweep depth), 3 FB (0.1 to 0.97), 4 Gain,
// 5 D/W; button 1 Width.
class VelkPhaserProcessor : public LfoStereoEffect<PhaserCore>
{
public:
    VelkPhaserProcessor();
    ~VelkPhaserProcessor() override;

private:
    std::unique_ptr<PhaserCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void resetControls() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkPhaserProcessor)
};
