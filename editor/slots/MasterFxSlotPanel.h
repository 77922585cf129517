#pragma once

#include "editor/slots/MasterFxSlotPanelHandler.h"

// The master effect slot inside its frame: painted in its effect's colour (no slot number),
// its shared row laid out, arrows, sync and a new effect handled as in a band slot.
class MasterFxSlotPanel : public MasterFxSlotPanelHandler
{
public:
    MasterFxSlotPanel (juce::AudioProcessorValueTreeState& state, juce::Value busy);
    ~MasterFxSlotPanel() override;

    // The slot menu's "Initialize": the current effect's defaults.
    void resetSlotToDefaults();

    void paint (juce::Graphics&) override;
    void resized() override;

    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterFxSlotPanel)
};
