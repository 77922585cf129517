#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include "lookandfeel/knobs_menus/VelkCLAF_PopupMenu.h"

// Base of the editor that keeps the preset file list, the links of the main menu and the look of
// the main and preset menus, and builds both menus. Message thread only.
class VelkMainMenuHandler
{
public:
    enum MainMenuItemId
    {
        save = 100000001,
        saveAs = 100000002,
        initialize = 100000003,
        setPresetFolderLocation = 100000006,
        openPresetFolder = 100000007,
        visitWebsite = 100000008,
        goToManualPage = 100000009,
        bugReport = 100000010,
        about = 100000013,
        resetWindowSize = 100000014
    };

    // Bounds of the preset folder scan, so that a preset folder pointed at a huge tree (or one
    // with a link loop) cannot hang the editor. The root's own presets count first.
    static constexpr int maxFolderDepth = 8;
    static constexpr int maxListedFiles = 5000;
    static constexpr int maxListedFolders = 5000;

    // The disabled last line of a preset menu that a bound cut short; never chosen.
    static constexpr int listCutNotice = 100000099;

    static const char* const homePageUrl;
    static const char* const manualPageUrl;
    static const char* const contactPageUrl;

    VelkMainMenuHandler();
    virtual ~VelkMainMenuHandler();

    // The main menu: ten items in their order with separators between the groups.
    juce::PopupMenu createMainMenu();

    // Refills presetFiles from the folder and returns the preset menu whose item ids (1 to n)
    // index it: one sub-menu per folder below the root (sorted by path, case ignored), then the
    // root's own presets, then, when a scan bound left anything out, a disabled line saying so.
    juce::PopupMenu buildPresetMenu (const juce::String& folderPath);

    // The preset-menu id of the next (forward) or previous preset file, wrapping round; 0 when
    // there is no current file or no preset.
    int stepPreset (bool forward, const juce::String& currentFile, const juce::String& folderPath);

    // Shows a folder in the file manager or a web page in the browser. Nothing is started for an
    // empty target; returns whether a program was started.
    bool openWithSystem (const juce::String& pathOrUrl);

    // The text of the information box.
    static juce::String getAboutText();

    // The colours of every menu of the editor: main, preset and the core's context menus.
    static void setMenuColours (juce::LookAndFeel& look);

    juce::StringArray presetFiles;
    int currentPresetIndex = -1;
    juce::HyperlinkButton homePageLink, manualPageLink, contactPageLink;
    VelkCLAF_PopupMenu popupMenuLook;

    // Starts the desktop's opener for a path or address; replaceable so tests start nothing.
    std::function<bool (const juce::String&)> systemOpener;

private:
    bool launchSystemOpener (const juce::String& pathOrUrl);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkMainMenuHandler)
};
