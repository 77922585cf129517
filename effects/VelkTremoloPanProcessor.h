#pragma once

#include "effects/LfoStereoEffect.h"
#include "effects/EffectDsp.h"
#include "engine/LinearRamp.h"

// One channel of Tremolo/Pan: the level is pulled down by a sine LFO, pushed towards a square by
// "Sin/Squ": w = (1 - g x depth) x x with g = min(1, shape x (0.5 sin(2 pi phase) + 0.5)).
class TremoloPanCore
{
public:
    explicit TremoloPanCore (float rate);

    void setSampleRate (float rate);
    void resizeBuffers (int numSamples);

    // Previous wet gain back to 1 (the controls are the effect's to put back).
    void reset() noexcept { previousWetGain = 1.0f; }

    void process (float* samples, const float* phases, int numSamples) noexcept;

    // The LFO's pull g (0..1) at a phase for a shape of 1 to 4.
    static float pull (float phase, float shape) noexcept;

    void setDepthTarget (float target) noexcept { modRamp.setTarget (target); }
    void setShape (float s) noexcept { shape = s; }
    void setGain (float g) noexcept { gain = g; }
    void setDryWet (float knobValue) noexcept;

    const LinearRamp& getDryRamp() const noexcept { return dryRamp; }
    const LinearRamp& getModRamp() const noexcept { return modRamp; }
    float getShape() const noexcept { return shape; }
    float getGain() const noexcept { return gain; }
    float getWetLevel() const noexcept { return wetLevel; }

private:
    float sampleRate = 44100.0f;
    float gain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    float depth = 0.5f, shape = 1.0f;

    juce::AudioBuffer<float> work;
    LinearRamp dryRamp, modRamp;

    JUCE_DECLARE_NON_COPYABLE (TremoloPanCore)
};

// Effect type 9, "Tremolo/Pan": both channels' levels move together (tremolo), or with "Width"
// the right channel runs half a cycle ahead and the level swings between the channels (auto-pan).
// Controls: knob 1 rate (0.1 to 12 Hz), 2 Mod (depth 0.65 to 1), 3 Sin/Squ, 4 Gain, 5 D/W;
// button 1 Width.
class VelkTremoloPanProcessor : public LfoStereoEffect<TremoloPanCore>
{
public:
    VelkTremoloPanProcessor();
    ~VelkTremoloPanProcessor() override;

private:
    std::unique_ptr<TremoloPanCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void resetControls() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkTremoloPanProcessor)
};
