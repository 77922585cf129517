#include "core/PluginSettingState.h"
#include "core/VelkStateText.h"
#include <cstdlib>

namespace
{
    constexpr const char* settingsTag = "VELKVORNIX";
    constexpr const char* settingsFileName = "VELK-VORNIX.settings";

    // Ours is a few hundred bytes; the bound keeps a link to a device from being read for ever.
    constexpr juce::int64 maxSettingsBytes = 1024 * 1024;
}

juce::File PluginSettingState::getSettingsFolder()
{
    const auto userData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

   #if JUCE_MAC
    return userData.getChildFile ("Application Support").getChildFile ("VELK-Plugins");
   #else
    return userData.getChildFile ("VELK-Plugins");
   #endif
}

juce::File PluginSettingState::getSettingsFile()
{
    return getSettingsFolder().getChildFile (settingsFileName);
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    // The machine-wide data folder is not writable by users here: use the per-user one.
    juce::File dataHome;

    if (const char* xdg = std::getenv ("XDG_DATA_HOME"); xdg != nullptr && juce::File::isAbsolutePath (juce::CharPointer_UTF8 (xdg)))
        dataHome = juce::File (juce::CharPointer_UTF8 (xdg));
    else
        dataHome = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

    return dataHome.getChildFile ("VELK-Plugins/VELK-VORNIX/Presets");
   #else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
               .getChildFile ("Audio/Presets/VELK-Plugins/VELK-VORNIX");
   #endif
}

juce::File PluginSettingState::locateSettingsFile()
{
    const auto folder = getSettingsFolder();

    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        folder.createDirectory();

    return folder.getChildFile (settingsFileName);
}

void PluginSettingState::writeSettings (const juce::XmlElement& element, const juce::File& file)
{
    // writeTo writes a temporary file and renames it over the old one, so a crash mid-write
    // never leaves an empty settings file. Failures are not reported.
    element.writeTo (file, juce::XmlElement::TextFormat());
}

void PluginSettingState::createDefaultSettingsFile (const juce::File& file)
{
    const auto presetFolder = getDefaultPresetFolder().getFullPathName();

    juce::XmlElement element (settingsTag);
    element.setAttribute ("presetLocation", presetFolder);
    element.setAttribute ("window_width", defaultWindowWidth);
    element.setAttribute ("window_height", defaultWindowHeight);
    writeSettings (element, file);

    presetLocationValue = presetFolder;
    presetLocationInFile = presetFolder;
}

std::unique_ptr<juce::XmlElement> PluginSettingState::readSettingsOrCreateDefaults (const juce::File& file)
{
    // A file that does not parse, is too large, is not a regular file or holds another root
    // element than ours is treated like a missing one.
    std::unique_ptr<juce::XmlElement> xml;
    juce::String text;

    if (velkstate::readTextFile (file, maxSettingsBytes, text) == velkstate::FileRead::ok)
        xml = velkstate::parseXmlText (text);

    if (xml != nullptr && xml->getTagName() != settingsTag)
        xml.reset();

    if (xml == nullptr)
        createDefaultSettingsFile (file);

    return xml;
}

void PluginSettingState::loadSettings()
{
    const auto file = locateSettingsFile();
    auto xml = readSettingsOrCreateDefaults (file);

    if (xml == nullptr)
        return;

    presetLocationValue = xml->getStringAttribute ("presetLocation");
    presetLocationInFile = presetLocationValue.toString();

    if (xml->hasAttribute ("window_width") && xml->getStringAttribute ("window_width").getDoubleValue() > 0.0)
    {
        const int w = xml->getStringAttribute ("window_width").getIntValue();
        const int h = xml->getStringAttribute ("window_height").getIntValue();

        // the width alone decides whether the stored size is taken
        if (w != windowWidth)
        {
            windowWidth = w;
            windowHeight = h;
            saveSettings();
        }
    }
    else
    {
        xml->setAttribute ("window_width", defaultWindowWidth);
        xml->setAttribute ("window_height", defaultWindowHeight);
        writeSettings (*xml, file);
    }
}

void PluginSettingState::saveSettings (bool presetFolderChosen)
{
    const auto file = locateSettingsFile();
    auto xml = readSettingsOrCreateDefaults (file);

    if (xml == nullptr)
        return;

    // Another instance may have chosen a folder since: a save with no new folder of its own (a
    // window-size save) keeps that choice rather than writing this instance's old folder back.
    const auto folder = presetLocationValue.toString();
    const bool folderChangedElsewhere = ! presetFolderChosen && folder == presetLocationInFile
                                        && xml->hasAttribute ("presetLocation")
                                        && xml->getStringAttribute ("presetLocation") != folder;

    if (! folderChangedElsewhere)
    {
        xml->setAttribute ("presetLocation", folder);
        presetLocationInFile = folder;
    }

    xml->setAttribute ("window_width", windowWidth);
    xml->setAttribute ("window_height", windowHeight);
    writeSettings (*xml, file);
}
