#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <juce_audio_processors/juce_audio_processors.h>
#include "engine/SharedRamp.h"
#include "engine/LatencyDelayLine.h"

class ThreeBandSplitProcessor;
class VelkVORNIX_BandSignalProcessor;
class VelkVORNIX_FxSlotProcessor;
class Velk3BandEqProcessor;
class Limiter2;

// The signal path behind the processor: master bypass and input gain, the crossovers, the three
// band chains, band mutes, the master slot, equaliser, output gain and pan, and the master
// limiter. Parameter changes arrive from any thread; the block runs on the audio thread.
class VelkVORNIX_EngineMain : public juce::AudioProcessor
{
public:
    // Peak levels for the meters, linear and clamped to 0..2, written every eighth block.
    enum MeterIndex { lowLeft, lowRight, midLeft, midRight, highLeft, highRight, outLeft, outRight, numMeters };
    using MeterLevels = std::array<std::atomic<float>, numMeters>;

    // Delay of every band: the band limiters' look-ahead, the same number of samples at any rate.
    static constexpr int bandLatencySamples = 220;

    // Blocks whose peak is at or below this are treated as silence.
    static constexpr float silenceThreshold = 0.000003f;

    VelkVORNIX_EngineMain();
    ~VelkVORNIX_EngineMain() override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void processEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples);

    // Both bypasses, the host's and the master one: the input delayed by the path's latency.
    void processBypassed (juce::AudioBuffer<float>& buffer, int numSamples);

    // Samples by which the output trails the input: the band limiters' look-ahead, plus the
    // master limiter's while it is switched on. Both bypasses delay by the same amount. Any thread.
    int pathLatencySamples() const noexcept;

    void parameterChanged (const juce::String& parameterID, float newValue);
    void setBandSlotOrder (int band, int slotOrderCode);

    // Read by the editor without a lock.
    float getMeterLevel (int index) const noexcept { return meterLevels[(size_t) index].load (std::memory_order_relaxed); }
    MeterLevels meterLevels;

    VelkVORNIX_BandSignalProcessor& getBand (int band) const noexcept { return *bands[(size_t) band]; }
    VelkVORNIX_FxSlotProcessor& getMasterSlot() const noexcept { return *masterSlot; }
    Velk3BandEqProcessor& getMasterEq() const noexcept { return *masterEq; }
    Limiter2& getMasterLimiter() const noexcept { return *masterLimiter; }
    ThreeBandSplitProcessor& getSplit (int channel) const noexcept { return channel == 0 ? *splitLeft : *splitRight; }

    static float masterGainFor (float knob) noexcept;

    float sampleRate = 44100.0f;
    int largestBlock = 0;
    bool playHeadPassed = false;
    int meterCountdown = 0;

    std::array<SharedRamp, 3> muteGain;
    SharedRamp inputGain, outputGain, panLeft, panRight;

    // juce::AudioProcessor: inert, audio only enters through processEngine
    const juce::String getName() const override { return "My Audio Processor"; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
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
    void resizeWorkBuffers (int numSamples);
    void writeMeter (int index, const float* samples, int numSamples) noexcept;
    void resumeAfterBypass() noexcept;

    juce::AudioBuffer<float> splitBufferLeft { 3, 512 }, splitBufferRight { 3, 512 };
    std::array<juce::AudioBuffer<float>, 3> bandBuffers;

    std::unique_ptr<ThreeBandSplitProcessor> splitLeft, splitRight;
    std::array<std::unique_ptr<VelkVORNIX_BandSignalProcessor>, 3> bands;
    std::unique_ptr<Velk3BandEqProcessor> masterEq;
    std::unique_ptr<VelkVORNIX_FxSlotProcessor> masterSlot;
    std::unique_ptr<Limiter2> masterLimiter;

    std::array<std::atomic<bool>, 3> bandBypassed;
    std::atomic<bool> eqOn { false }, limiterOn { false }, masterBypassed { false };
    bool limiterRan = false;

    // The input of the last samples, read while either bypass is on.
    LatencyDelayLine bypassLine;
    bool wasBypassed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_EngineMain)
};
