#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "lookandfeel/knobs_menus/VelkCLAF_PopupMenu.h"

// Base of the editor that keeps the preset file list, the links of the main menu and the look of
// the main and preset menus.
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

    VelkMainMenuHandler();
    virtual ~VelkMainMenuHandler();

    juce::StringArray presetFiles;
    int currentPresetIndex = -1;
    juce::HyperlinkButton homePageLink, manualPageLink, contactPageLink;
    VelkCLAF_PopupMenu popupMenuLook;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkMainMenuHandler)
};
