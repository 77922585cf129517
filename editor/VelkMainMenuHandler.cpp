#include "editor/VelkMainMenuHandler.h"
#include "editor/VelkPresetFiles.h"
#include "core/VelkStateText.h"
#include <cstdlib>
#include <stdlib.h>

#ifndef JucePlugin_VersionString
 #define JucePlugin_VersionString "1.1.8"
#endif

const char* const VelkMainMenuHandler::homePageUrl = "https://velk-plugins.example/";
const char* const VelkMainMenuHandler::manualPageUrl = "https://velk-plugins.example/manuals/velk-vornix/";
const char* const VelkMainMenuHandler::contactPageUrl = "https://velk-plugins.example/contact/";

namespace
{
    // Full paths compared character by character in upper case, a path that is a prefix of
    // another first; File's own order is case-sensitive on Linux.
    bool pathLess (const juce::File& a, const juce::File& b)
    {
        auto s1 = a.getFullPathName().getCharPointer();
        auto s2 = b.getFullPathName().getCharPointer();

        for (;;)
        {
            const auto c1 = juce::CharacterFunctions::toUpperCase (s1.getAndAdvance());
            const auto c2 = juce::CharacterFunctions::toUpperCase (s2.getAndAdvance());

            if (c1 != c2)
                return c1 < c2;

            if (c1 == 0)
                return false;
        }
    }

    void sortByPath (juce::Array<juce::File>& files)
    {
        std::sort (files.begin(), files.end(), pathLess);
    }

    // The folder's real path with every link resolved; empty when it cannot be resolved.
    juce::String realPathOf (const juce::File& folder)
    {
        std::unique_ptr<char, decltype (&std::free)> resolved (::realpath (folder.getFullPathName().toRawUTF8(), nullptr), &std::free);
        return resolved != nullptr ? juce::String (juce::CharPointer_UTF8 (resolved.get())) : juce::String();
    }

    // Every folder below `folder` down to the depth limit, hidden ones and what lies below them
    // left out. A linked folder that leads back into one of its own parents is not entered.
    // `cut` is set when a limit left out a folder that would otherwise have been listed.
    void collectFolders (const juce::File& folder, int depth, juce::StringArray& parentsRealPaths,
                         juce::Array<juce::File>& found, bool& cut)
    {
        auto children = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, false);
        sortByPath (children);

        for (const auto& child : children)
        {
            const auto realPath = realPathOf (child);

            if (realPath.isEmpty() || parentsRealPaths.contains (realPath))
                continue;

            if (depth > VelkMainMenuHandler::maxFolderDepth || found.size() >= VelkMainMenuHandler::maxListedFolders)
            {
                cut = true;
                return;
            }

            found.add (child);
            parentsRealPaths.add (realPath);
            collectFolders (child, depth + 1, parentsRealPaths, found, cut);
            parentsRealPaths.remove (parentsRealPaths.size() - 1);
        }
    }

    // A folder's own preset files, the extension matched in any case, sorted. Only regular files
    // (links followed) count: a FIFO or device would block or never end when loaded. Names that
    // begin with a dot count too, at every level: Save as writes whatever name the user typed.
    juce::Array<juce::File> presetFilesIn (const juce::File& folder)
    {
        juce::Array<juce::File> presets;

        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
            if (file.getFileName().endsWithIgnoreCase (velkpreset::fileExtension) && velkstate::isRegularFile (file))
                presets.add (file);

        sortByPath (presets);
        return presets;
    }
}

// The links get their addresses as they are built: URL's assignment copies its empty post data
// with a null pointer, which the undefined-behaviour sanitizer stops at.
VelkMainMenuHandler::VelkMainMenuHandler()
    : homePageLink ("Visit VELK-Plugins", juce::URL (homePageUrl)),
      manualPageLink ("Go to Manual Page", juce::URL (manualPageUrl)),
      contactPageLink ("Bug Report", juce::URL (contactPageUrl))
{
    setMenuColours (popupMenuLook);

    systemOpener = [this] (const juce::String& target) { return launchSystemOpener (target); };
}

VelkMainMenuHandler::~VelkMainMenuHandler()
{
    presetFiles.clear();
}

void VelkMainMenuHandler::setMenuColours (juce::LookAndFeel& look)
{
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xd0000000));
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (0x85ffffff));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xa01a8cff));
    look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xddffffff));
}

juce::PopupMenu VelkMainMenuHandler::createMainMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupMenuLook);

    menu.addItem (save, "Save");
    menu.addItem (saveAs, "Save as...");
    menu.addSeparator();
    menu.addItem (initialize, "Initialize");
    menu.addSeparator();
    menu.addItem (setPresetFolderLocation, "Set Preset Folder Location");
    menu.addItem (openPresetFolder, "Open Preset Folder");
    menu.addSeparator();
    menu.addItem (resetWindowSize, "Reset Window Size");
    menu.addSeparator();
    menu.addItem (visitWebsite, "Visit VELK-Plugins");
    menu.addItem (goToManualPage, "Go to Manual Page");
    menu.addItem (bugReport, "Bug Report");
    menu.addSeparator();
    menu.addItem (about, "About");

    return menu;
}

juce::PopupMenu VelkMainMenuHandler::buildPresetMenu (const juce::String& folderPath)
{
    presetFiles.clear();

    juce::PopupMenu menu;
    menu.setLookAndFeel (&popupMenuLook);

    if (! juce::File::isAbsolutePath (folderPath))
        return menu;

    // File drops a trailing separator itself.
    const juce::File root (folderPath);

    if (! root.isDirectory())
        return menu;

    // The root's own presets are taken first, so that large sub-folders never push them out;
    // the sub-folders share what the limit leaves. The menu still lists the root's presets last.
    auto rootPresets = presetFilesIn (root);
    bool cut = rootPresets.size() > maxListedFiles;
    rootPresets.resize (juce::jmin (rootPresets.size(), maxListedFiles));
    const int subFolderLimit = maxListedFiles - rootPresets.size();

    const auto addPresets = [this] (juce::PopupMenu& target, const juce::Array<juce::File>& files)
    {
        for (const auto& file : files)
        {
            target.addItem (presetFiles.size() + 1, file.getFileNameWithoutExtension());
            presetFiles.add (file.getFullPathName());
        }
    };

    juce::Array<juce::File> folders;
    juce::StringArray parents { realPathOf (root) };
    collectFolders (root, 1, parents, folders, cut);
    sortByPath (folders);

    for (const auto& folder : folders)
    {
        if (presetFiles.size() >= subFolderLimit)
        {
            cut = true;
            break;
        }

        auto presets = presetFilesIn (folder);

        if (presets.size() > subFolderLimit - presetFiles.size())
        {
            presets.resize (subFolderLimit - presetFiles.size());
            cut = true;
        }

        juce::PopupMenu folderMenu;
        addPresets (folderMenu, presets);
        menu.addSubMenu (folder.getFileName(), folderMenu); // JUCE greys an empty sub-menu
    }

    addPresets (menu, rootPresets);

    if (cut)
        menu.addItem (listCutNotice, "Some presets not listed (folder too large or too deep)", false);

    return menu;
}

int VelkMainMenuHandler::stepPreset (bool forward, const juce::String& currentFile, const juce::String& folderPath)
{
    if (currentFile.isEmpty())
        return 0;

    buildPresetMenu (folderPath);

    const int n = presetFiles.size();

    if (n == 0)
        return 0;

    if (const int found = presetFiles.indexOf (currentFile); found >= 0)
        currentPresetIndex = found;

    // A current file outside the list steps on from the id stepped to last: forward from before
    // the first, backward from past the last, the first time.
    const int a = currentPresetIndex;
    const int b = forward ? (a < n - 1 ? a + 1 : 0)
                          : (a < 1 ? n - 1 : a - 1);

    currentPresetIndex = b + 1;
    return b + 1;
}

bool VelkMainMenuHandler::openWithSystem (const juce::String& pathOrUrl)
{
    if (pathOrUrl.isEmpty() || systemOpener == nullptr)
        return false;

    return systemOpener (pathOrUrl);
}

bool VelkMainMenuHandler::launchSystemOpener (const juce::String& pathOrUrl)
{
    // The target is one argument of its own: no shell ever sees it.
   #if JUCE_MAC
    const juce::StringArray command { "/usr/bin/open", pathOrUrl };
   #else
    const juce::StringArray command { "xdg-open", pathOrUrl };
   #endif

    // Not kept: an opener still running when its object goes is reaped by JUCE's child-process
    // reaper (patched) once it ends, so none stays a zombie of the host, the last one included.
    juce::ChildProcess opener;
    return opener.start (command, 0);
}

juce::String VelkMainMenuHandler::getAboutText()
{
    return juce::String ("VELK-VORNIX ") + JucePlugin_VersionString + "\n"
         + "Three-band multiband multi-effects\n\n"
         + juce::String (juce::CharPointer_UTF8 ("\xc2\xa9 2026 VELK-Plugins. All rights reserved.\n\n"))
         + "VST is a registered trademark of Steinberg Media Technologies GmbH.";
}
