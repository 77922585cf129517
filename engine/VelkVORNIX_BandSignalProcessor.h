#pragma once

#include <array>
#include <atomic>
#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "engine/StereoWidthStage.h"
#include "engine/SharedRamp.h"
#include "engine/Limiter2.h"

// The chain of one frequency band: input gain, five effect slots in the band's slot order,
// mid/side width, pan and output gain, then a look-ahead limiter that always runs (the limit
// switch only moves its ceiling), so every band carries the limiter's delay.
class VelkVORNIX_BandSignalProcessor : public VelkFxProcessorBase
{
public:
    static constexpr int numSlots = 5;
    using SlotOrder = std::array<int, numSlots>;

    explicit VelkVORNIX_BandSignalProcessor (int bandIndex);
    ~VelkVORNIX_BandSignalProcessor() override;

    void initialise() override;
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
    void parameterChanged (const juce::String& parameterID, float value) override;
    void prepareToPlay (double rate, int maxBlock) override;
    void releaseResources() override {}

    // A five-digit slot-order code (12345 = slots in index order). Any thread: the code is
    // stored whole and decoded at the start of the next block, so a block never runs a
    // half-written order.
    void setSlotOrderCode (int code) noexcept { slotOrderCode.store (code, std::memory_order_relaxed); }
    int getSlotOrderCode() const noexcept { return slotOrderCode.load (std::memory_order_relaxed); }
    SlotOrder getSlotOrder() const noexcept { return decodeSlotOrder (getSlotOrderCode()); }

    // Zero-based slot index at each position; a digit outside 1..5 gives an index that runs nothing.
    static SlotOrder decodeSlotOrder (int code) noexcept;

    VelkVORNIX_FxSlotProcessor& getSlot (int index) const noexcept { return *slots.getUnchecked (index); }
    Limiter2& getLimiter() noexcept { return *limiter; }

    // Input gain and pan mappings of the band knobs.
    static float inputGainFor (float knob) noexcept;
    static void panGainsFor (float knob, float& left, float& right) noexcept;

    const int bandIndex;
    juce::String idPrefix;

    SharedRamp inputGain, outputGain, panLeft, panRight, ceilingDb;
    float lastInputGain = 1.0f, lastLeftGain = 0.707f, lastRightGain = 0.707f;
    StereoWidthStage widthStage;

private:
    void growBuffers (int numSamples);

    // Parameter IDs this band answers to, built once so that automation never builds strings.
    juce::String inputID, outputID, widthID, panID, limitID;

    juce::OwnedArray<VelkVORNIX_FxSlotProcessor> slots;
    std::atomic<int> slotOrderCode { 12345 };
    std::unique_ptr<Limiter2> limiter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_BandSignalProcessor)
};
