#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/VelkVORNIX_GuiCommon.h"

// Placeholder: its own panel fills only its background for now.
class VelkVORNIX_InOutPanel : public VelkVORNIX_GuiCommon
{
public:
    explicit VelkVORNIX_InOutPanel (juce::AudioProcessorValueTreeState&) { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (panelBackgroundColour); }
    void resized() override {}
};
