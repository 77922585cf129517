#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Settings the processor keeps for the editor: preset name and folder, the current preset
// file and the editor's window size. The preset folder and window size persist in one
// settings file per user, shared by every instance. Message thread only.
class PluginSettingState
{
public:
    PluginSettingState() { presetNameValue = juce::String ("Preset"); presetLocationValue = juce::String(); }
    virtual ~PluginSettingState() = default;

    // Reads the settings file into the members, or creates it with the defaults when it is
    // missing, does not parse or is not a settings file of ours.
    void loadSettings();

    // Writes the preset folder and window size into the settings file; a missing or damaged
    // file is created with the defaults instead. Unless the user has just chosen the folder, a
    // folder that another instance wrote since this one last read or wrote the file stays.
    void saveSettings (bool presetFolderChosen = false);

    // ~/.config/VELK-Plugins on Linux, ~/Library/Application Support/VELK-Plugins on macOS.
    static juce::File getSettingsFolder();
    static juce::File getSettingsFile();

    // ~/.local/share/VELK-Plugins/VELK-VORNIX/Presets on Linux (or under $XDG_DATA_HOME),
    // /Library/Audio/Presets/VELK-Plugins/VELK-VORNIX on macOS.
    static juce::File getDefaultPresetFolder();

    juce::String currentPresetFile;
    // Folder of the file chosen in the last "Save as..."; the next one starts there. Kept for the
    // instance's life, stored nowhere.
    juce::String lastSaveFolder;
    juce::Value presetNameValue;
    juce::Value presetLocationValue;
    int windowWidth = 943, windowHeight = 589;
    const int defaultWindowWidth = 943, defaultWindowHeight = 589;

private:
    // The preset folder as this instance last read it from the settings file or wrote it there.
    juce::String presetLocationInFile;

    // Creates the settings folder when needed and returns the file.
    static juce::File locateSettingsFile();

    // Writes a fresh file with the default folder and size and takes the default folder.
    void createDefaultSettingsFile (const juce::File& file);
    // The settings file's root element, or null after writing a default file in its place.
    std::unique_ptr<juce::XmlElement> readSettingsOrCreateDefaults (const juce::File& file);

    static void writeSettings (const juce::XmlElement& element, const juce::File& file);
};
