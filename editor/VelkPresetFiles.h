#pragma once

#include <juce_core/juce_core.h>
#include <memory>

class PluginSettingState;
class VelkvornixAudioProcessor;

// What the editor does with preset files and the plug-in's whole state, apart from its dialogs:
// reading and checking a preset file, loading it into the core, writing one, and Initialize.
// Message thread only.
namespace velkpreset
{
    constexpr const char* fileExtension = ".velkpreset";
    constexpr const char* initialisedName = "init*";
    constexpr const char* defaultName = "Preset";

    // A preset is a few tens of kilobytes; anything far larger is not one of ours.
    constexpr juce::int64 maxFileBytes = 1024 * 1024;

    // The chosen file, with the preset extension appended unless its name already ends in it
    // (in any case): "Lead" and "Lead.txt" become "Lead.velkpreset" and "Lead.txt.velkpreset".
    juce::File withPresetExtension (const juce::File& chosen);

    // The folder itself when it exists, else its nearest existing parent: a file dialog given a
    // missing folder would offer the folder's name as the file name.
    juce::File nearestExistingFolder (const juce::File& folder);

    // Where "Save as..." starts: the folder of the last file saved that way (or what exists of
    // its path), else the preset folder, which is created here when missing, as on a fresh
    // installation (should that fail, its nearest existing parent).
    juce::File saveAsStartFolder (const PluginSettingState& settings);

    // The file "Save as..." offers: the current preset name, made a legal file name ("Preset"
    // when nothing is left of it), with the extension, in saveAsStartFolder. A folder instead would
    // put the folder's own name in the name field of some dialogs.
    juce::File saveAsStartFile (const PluginSettingState& settings);

    // Reads a preset file and checks that it holds a state element. Returns null, with the reason
    // in `problem`, for a missing, oversized, unreadable or foreign file, and for anything that is
    // not a regular file (a FIFO or a link to a device is never read from).
    std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file, juce::String& problem);

    // Loads a preset file into the processor: raises the busy value (the core lowers it once the
    // state is in), hands the element to the state reader and makes the file the current preset
    // file. A file that readPresetFile refuses changes nothing and returns false.
    bool loadPreset (VelkvornixAudioProcessor& processor, const juce::File& file, juce::String& problem);

    // Writes the processor's state to the file, named after the file, through a temporary file,
    // so a failed write leaves the old file as it was. Only once the file is written do the preset
    // name and the current preset file change.
    bool savePreset (VelkvornixAudioProcessor& processor, const juce::File& file);

    // Every parameter (the in/out lock too) to its default, every slot order to 12345 in the core,
    // both snapshots and the engine, snapshot A active, the name "init*", no current preset file.
    void initialiseAll (VelkvornixAudioProcessor& processor);
}
