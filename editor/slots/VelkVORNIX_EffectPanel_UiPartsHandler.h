#pragma once

#include "editor/slots/VelkVORNIX_EffectSlotEditor.h"

// The controls of one band effect slot, bound to that slot's parameters, with the Up and Down
// buttons that move the slot in its band's order (the band column listens to those).
class VelkVORNIX_EffectPanel_UiPartsHandler : public VelkVORNIX_EffectSlotEditor
{
public:
    // band 0 low, 1 mid, 2 high; slotIndex 0..4 for slots 1..5.
    VelkVORNIX_EffectPanel_UiPartsHandler (juce::AudioProcessorValueTreeState& state, int band, int slotIndex);
    ~VelkVORNIX_EffectPanel_UiPartsHandler() override;

    void mouseDown (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override;

    const int slotIndex;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_EffectPanel_UiPartsHandler)
};
