#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/VelkVORNIX_GuiCommon.h"

// Placeholder: its own panel fills only its background for now.
class CrossBandPanel : public VelkVORNIX_GuiCommon
{
public:
    explicit CrossBandPanel (juce::AudioProcessorValueTreeState&) { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (crossoverBackgroundColour); }
    void resized() override {}
};
