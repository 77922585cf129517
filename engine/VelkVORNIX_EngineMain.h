#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The signal path behind the processor: crossover, band chains, master slot, equaliser and
// limiters. Parameter changes arrive from any thread; the block runs on the audio thread.
class VelkVORNIX_EngineMain : public juce::AudioProcessor
{
public:
    // Peaks for the editor's meters, written by the audio thread every eighth block.
    struct MeterLevels
    {
        float lowL = 0, lowR = 0, midL = 0, midR = 0, highL = 0, highR = 0, outL = 0, outR = 0;
    };

    VelkVORNIX_EngineMain();
    ~VelkVORNIX_EngineMain() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void processEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples);
    void parameterChanged (const juce::String& parameterID, float newValue);
    void setBandSlotOrder (int band, int slotOrderCode);

    MeterLevels meterLevels;

    // juce::AudioProcessor
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override { processEngine (buffer, midi, buffer.getNumSamples()); }
    const juce::String getName() const override { return "VELK-VORNIX Engine"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_EngineMain)
};
