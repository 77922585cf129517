#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <memory>

#include "core/VelkParamBase.h"
#include "core/VelkVORNIX_AudioProcessorStates.h"
#include "core/VelkVORNIX_StateElement.h"
#include "engine/VelkVORNIX_EngineMain.h"

class VelkvornixAudioProcessor : public juce::AudioProcessor,
                                 public VelkParamBase,
                                 public VelkVORNIX_AudioProcessorStates
{
public:
    enum TimerIds
    {
        timerResendSlotParameters = 0,
        timerBeginUndoTransaction = 1,
        timerClearStateLoading = 2,
        timerClearPasteBusy = 4
    };

    VelkvornixAudioProcessor();
    ~VelkvornixAudioProcessor() override;

    const juce::String getName() const override { return "VELK-VORNIX"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // VST3 hosts expect every program to carry a name.
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    void timerCallback (int timerID) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // The state element "VELKVORNIX": host state and preset content. Message thread only.
    void fillStateXml (juce::XmlElement& element);
    juce::XmlElement createStateXml();
    void setStateFromXml (const juce::XmlElement* element);

    // Hands a band's slot-order value (0 low, 1 mid, 2 high) to the engine.
    void applyBandSlotOrder (int band) override;

    // One tick of the message-thread poller (every 10 ms): restarts the undo grouping for changes
    // made on other threads, closes an undo step that has grown too large under automation and
    // reports the latency.
    void pollParameterChanges();

    std::unique_ptr<VelkVORNIX_EngineMain> engine;
    std::atomic<bool> inoutLockOn { false };
    bool engineHasPlayHead = false;

private:
    // Channel handling shared by the normal and the bypassed block.
    static void prepareChannels (juce::AudioBuffer<float>& buffer, int numInputChannels, int numOutputChannels);

    // Replaces NaN and Inf input samples with 0: one would otherwise stay in the crossovers',
    // equaliser's and limiters' filter states for good.
    static void silenceNonFinite (juce::AudioBuffer<float>& buffer) noexcept;

    void resendParameter (int index);

    // Tells the host the engine's present latency when it has changed (message thread).
    void updateReportedLatency();

    // Parameter changes from the audio thread may not restart a JUCE timer or tell the host of a
    // new latency there (both lock and can allocate): they raise the flag, and a message-thread
    // poller restarts the undo timer. The poller also reports the latency on every tick, so a
    // change of "master_limit" from the audio thread reaches the host too, and closes an undo step
    // that automation has kept open too long.
    struct UndoGroupPoller : public juce::Timer
    {
        explicit UndoGroupPoller (VelkvornixAudioProcessor& p) : owner (p) {}
        void timerCallback() override;
        VelkvornixAudioProcessor& owner;
    };

    std::atomic<bool> undoRestartPending { false };
    UndoGroupPoller undoGroupPoller { *this };

    VelkVORNIX_StateElement stateElement { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkvornixAudioProcessor)
};
