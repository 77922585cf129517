#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

#include "editor/VelkVORNIX_GuiCommon.h"
#include "editor/slots/MasterFxSlotPanel.h"

// The "MASTER FX" frame of the main panel: caption strip, border and bottom strip around the
// master effect slot.
class VelkVORNIX_MasterFxPanel : public VelkVORNIX_GuiCommon
{
public:
    // busy refers to the core's busy value: no effect defaults while a preset loads or a slot is pasted.
    VelkVORNIX_MasterFxPanel (juce::AudioProcessorValueTreeState& state, juce::Value busy);
    ~VelkVORNIX_MasterFxPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The core's slot notice "master_fxslot_1", split at "_" like a band slot's notice:
    // key "fxslot" with a value other than "0" resets the slot to its effect's defaults.
    void resetSlotToDefaults (const juce::String& key, const juce::String& value);

    std::unique_ptr<MasterFxSlotPanel> slotPanel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_MasterFxPanel)
};
