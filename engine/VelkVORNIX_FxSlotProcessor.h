#pragma once

#include <array>
#include <atomic>
#include "engine/VelkFxProcessorBase.h"
#include "engine/EffectTypes.h"

// One effect slot: holds an instance of every effect type from construction on and runs the
// selected one, so choosing an effect never creates an object on the audio thread.
class VelkVORNIX_FxSlotProcessor : public VelkFxProcessorBase
{
public:
    static constexpr int numControls = 9; // knobs 1-5 at 0-4, buttons 1-4 at 5-8

    VelkVORNIX_FxSlotProcessor (int bandIndex, int slotIndex, bool isMaster);
    ~VelkVORNIX_FxSlotProcessor() override;

    void initialise() override;
    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;
    void parameterChanged (const juce::String& parameterID, float value) override;
    void prepareToPlay (double rate, int blockSize) override;
    void releaseResources() override {}

    int getCurrentType() const noexcept { return currentType.load (std::memory_order_relaxed); }
    bool isSlotOff() const noexcept { return slotOff.load (std::memory_order_relaxed); }
    VelkFxProcessorBase* getEffect (int type) const noexcept { return effects[type]; }

    const int bandIndex, slotIndex;
    const bool isMaster;
    juce::String typeID, onOffID;
    juce::StringArray controlIDs;

private:
    void createEffects();
    static bool isEffectIndex (int type) noexcept { return type >= 0 && type < velk::numEffectTypes; }

    juce::OwnedArray<VelkFxProcessorBase> effects;
    std::array<VelkFxProcessorBase*, 5> delays {};

    std::atomic<int> currentType { 0 };
    // Effects left since the last block, one bit per type: each is reset at the next block
    // unless it has been selected again, so several switches between blocks lose no reset.
    std::atomic<juce::uint32> pendingResets { 0 };
    std::atomic<bool> slotOff { false };

    // Last value of each control, handed to a newly selected effect so it starts with the
    // slot's settings rather than whatever it held when it was last left.
    std::array<std::atomic<float>, numControls> controlValues {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_FxSlotProcessor)
};
