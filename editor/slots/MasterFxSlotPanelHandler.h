#pragma once

#include "editor/slots/VelkVORNIX_EffectSlotEditor.h"

// The controls of the master effect slot, bound to the "masterfx_" parameters. Like a band
// slot's, without Up and Down buttons; its knobs also show their value while hovered.
class MasterFxSlotPanelHandler : public VelkVORNIX_EffectSlotEditor
{
public:
    explicit MasterFxSlotPanelHandler (juce::AudioProcessorValueTreeState& state);
    ~MasterFxSlotPanelHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MasterFxSlotPanelHandler)
};
