#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/VelkVORNIX_GuiCommon.h"

// Placeholder: its own panel fills only its background for now.
class VelkVORNIX_MasterFxPanel : public VelkVORNIX_GuiCommon
{
public:
    VelkVORNIX_MasterFxPanel (juce::AudioProcessorValueTreeState&, juce::Value) { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (mainBackgroundColour); }
    void resized() override {}
};
