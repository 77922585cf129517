#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/VelkVORNIX_GuiCommon.h"

// Placeholder: its own panel fills only its background for now.
class VelkVORNIX_BandMainAndFxPanel : public VelkVORNIX_GuiCommon
{
public:
    VelkVORNIX_BandMainAndFxPanel (juce::AudioProcessorValueTreeState&, juce::Button::Listener*,
                                   juce::Label::Listener*, int bandIndex, juce::Value&)
        : band (bandIndex)
    {
        setOpaque (true);
    }

    void paint (juce::Graphics& g) override { g.fillAll (mainBackgroundColour); }
    void resized() override {}

    const int band;
};
