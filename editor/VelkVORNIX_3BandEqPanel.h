#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/VelkVORNIX_GuiCommon.h"

// Placeholder: its own panel fills only its background for now.
class VelkVORNIX_3BandEqPanel : public VelkVORNIX_GuiCommon
{
public:
    explicit VelkVORNIX_3BandEqPanel (juce::AudioProcessorValueTreeState&) { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (panelBackgroundColour); }
    void resized() override {}
};
