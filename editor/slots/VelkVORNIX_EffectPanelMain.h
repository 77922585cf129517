#pragma once

#include "editor/slots/VelkVORNIX_EffectPanel_UiPartsHandler.h"

// One band effect slot as the band column shows it: painted in its effect's colour with its
// slot number, the shared row laid out, the arrows stepping through the effects, and a new
// effect recoloured, re-laid and (when the user chose it) set to its defaults.
class VelkVORNIX_EffectPanelMain : public VelkVORNIX_EffectPanel_UiPartsHandler
{
public:
    VelkVORNIX_EffectPanelMain (juce::AudioProcessorValueTreeState& state, int band, int slotIndex);
    ~VelkVORNIX_EffectPanelMain() override;

    // The band column calls this once, after pointing busyValue at the core's busy value:
    // the panel takes the effect its menu shows, with its colours and layout.
    void completeSetUp();

    void paint (juce::Graphics&) override;
    void resized() override;

    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_EffectPanelMain)
};
