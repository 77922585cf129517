#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/DynamicsDsp.h"
#include "effects/Lfo.h"

// One channel of the lofi effect: amplitude quantiser whose step the LFO sweeps once per block,
// then the damping low-pass, wet level and dry mix.
class LofiCore
{
public:
    explicit LofiCore (float rate);
    ~LofiCore();

    void reset() noexcept;
    void setSampleRate (float rate) noexcept;
    void resizeBuffers (int numSamples);
    void process (float* samples, const float* phases, int numSamples) noexcept;

    // Quantisation step of the doubled signal for amount plus modulation f.
    static float stepFor (float f) noexcept;

    float sampleRate;
    float modulationValue = 0.0f;
    float gain = 1.0f, wetLevel = 1.0f, previousWetGain = 1.0f;
    float modulationDepth = 1.0f;
    LinearRamp amount, dry, depth;
    velk::DampingLowPass damping;

private:
    juce::AudioBuffer<float> wet;
};

// Effect type 16, "Lofi".
class VelkLofiProcessor : public VelkFxProcessorBase
{
public:
    // The shared LFO clock with the lofi's rate range (0.05 Hz to 10 Hz) from construction on.
    struct Clock : velk::LfoClock
    {
        Clock() { setRange (0.05f, 10.0f); }
    };

    VelkLofiProcessor();
    ~VelkLofiProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int newBlockSize) override;
    void reset() override;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int index, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    void resizeBuffers (int numSamples);

    LofiCore* getCore (int channel) const noexcept { return channel == 0 ? left.get() : right.get(); }
    const Clock& getClock() const noexcept { return clock; }
    bool isWidthOn() const noexcept { return width; }

    static float depthForKnob (float v) noexcept { return 0.9f * velk::expKnob (v); }

private:
    std::unique_ptr<LofiCore> left, right;
    Clock clock;
    juce::AudioBuffer<float> phases;
    bool width = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkLofiProcessor)
};
