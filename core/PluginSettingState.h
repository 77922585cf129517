#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Settings the processor keeps for the editor: preset name and folder, the current preset
// file and the editor's window size.
class PluginSettingState
{
public:
    PluginSettingState() { presetNameValue = juce::String ("Preset"); presetLocationValue = juce::String(); }
    virtual ~PluginSettingState() = default;

    juce::String currentPresetFile;
    juce::Value presetNameValue;
    juce::Value presetLocationValue;
    int windowWidth = 943, windowHeight = 589;
    const int defaultWindowWidth = 943, defaultWindowHeight = 589;
};
