#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Base of every processor inside the engine (band chain, slot, crossover, equaliser, effects).
// None of them is handed to the host: owners drive them through initialise, processSignal,
// parameterChanged and setParameter (control 0-4 knobs, 5-8 buttons, value 0..1).
class VelkFxProcessorBase : public juce::AudioProcessor
{
public:
    VelkFxProcessorBase();
    ~VelkFxProcessorBase() override;

    virtual void initialise() = 0;
    virtual void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) = 0;
    virtual void parameterChanged (const juce::String& parameterID, float value);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    // juce::AudioProcessor: inert, audio only enters through processSignal
    const juce::String getName() const override { return "VELK-VORNIX"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    // The JUCE sample rate when one is set, else 44100.
    float currentRateOrDefault() const noexcept;

    // A host rate that can be used for coefficients and line lengths.
    static bool isUsableRate (double rate) noexcept { return std::isfinite (rate) && rate > 0.0; }

    float sampleRate = 44100.0f;
    float tempo = 120.0f;
    int largestBlock = 512;
    bool playHeadPassed = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkFxProcessorBase)
};
