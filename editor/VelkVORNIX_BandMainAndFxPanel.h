#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

#include "editor/VelkVORNIX_BandPanel_Main.h"
#include "editor/VelkVORNIX_GuiCommon.h"
#include "editor/slots/VelkVORNIX_EffectPanelMain.h"

// One band's column: the band panel on top and the band's five effect slots below it, stacked
// in the band's processing order. The slots' Up and Down buttons move a slot one place; the
// column re-stacks at once and reports the new order code to the order listener, which stores
// it in the core and hands it to the engine.
class VelkVORNIX_BandMainAndFxPanel : public VelkVORNIX_GuiCommon
{
public:
    // band 0 low, 1 mid, 2 high; busyValue is the core's, which the slot editors read.
    VelkVORNIX_BandMainAndFxPanel (juce::AudioProcessorValueTreeState& state, juce::Button::Listener* buttonListener,
                                   juce::Label::Listener* orderListener, int bandIndex, juce::Value& busyValue);
    ~VelkVORNIX_BandMainAndFxPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The slots' Up and Down buttons.
    void buttonClicked (juce::Button*) override;

    // Moves slot panel slotIndex (0..4) one processing position earlier or later (the first and
    // last positions trade places at the ends) and reports the new code. Does not re-stack.
    void moveSlot (int slotIndex, bool up);

    // slotBounds from the current size, and each slot panel to its position's rectangle.
    void layoutSlots();
    void applySlotBounds();

    // Shows a stored order code: slotOrder from its digits, then re-stacked. A code that is not
    // the digits 1 to 5 each once leaves the order 12345 and returns false.
    bool setSlotOrderCode (int code);
    int getSlotOrderCode() const;

    // The code of an order: the slot numbers from the first position to the last (12345 for
    // 0, 1, 2, 3, 4); 0 when the order is not each of 0 to 4 once.
    static int codeForOrder (const std::array<int, 5>& order);
    static bool isValidSlotOrderCode (int code);

    // The core's "Initialize" for slot key "slot1".."slot5" (exact): the slot's knobs and
    // buttons to its effect's defaults. A value of "0", or any other key, does nothing.
    void resetSlotToDefaults (const juce::String& key, const juce::String& value);

    std::unique_ptr<VelkVORNIX_BandPanel_Main> bandPanel;
    std::array<std::unique_ptr<VelkVORNIX_EffectPanelMain>, 5> slotPanels; // slot 1..5, fixed
    std::array<juce::Rectangle<int>, 5> slotBounds;                        // per processing position
    std::array<int, 5> slotOrder { { 0, 1, 2, 3, 4 } };                     // slot panel at each position
    const int band;
    // Never shown: its ID names the band and its text is the last code a move produced.
    juce::Label orderLabel;

private:
    void restoreOrderIfBroken();

    juce::Label::Listener* const orderListener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_BandMainAndFxPanel)
};
