/*
 * Tests the main menu and the preset browser built by VelkMainMenuHandler, and the velkpreset file
 * helpers, against real files under a temporary home folder. describe flattens a juce::PopupMenu
 * into one string per item, so a whole menu can be compared as a vector. makeTree and symlink lay
 * out preset folders. liveState and snapshotText capture a processor's parameters, slot orders,
 * compare index, name, current file and snapshots, so a failed load can be shown to change
 * nothing. Browser ids run from 1 in menu order, and presetFiles holds the matching paths in the
 * same order, which stepPreset walks with wrap-around.
 */
#include <gtest/gtest.h>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkMainMenuHandler.h"
#include "editor/VelkPresetFiles.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "Deadline.h"
#include "FileSizeLimit.h"
#include "GuiTestHelpers.h"
#include "SpecialFiles.h"
#include "TestHelpers.h"

namespace
{
    using Proc = VelkvornixAudioProcessor;

    // One line per item: "id:text", "-" for a separator, "sub:name" (with " (disabled)" when
    // greyed) followed by its items indented.
    void describeInto (const juce::PopupMenu& menu, std::vector<std::string>& out, const std::string& indent = {})
    {
        // Only the top level of menu is walked here. Submenus are walked by the recursive call
        // below, indented two spaces deeper.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            std::string line = indent;

            // A submenu line carries its name but no id, because its own items carry the ids.
            if (item.isSeparator)
                line += "-";
            else if (item.subMenu != nullptr)
                line += "sub:" + item.text.toStdString();
            else
                line += std::to_string (item.itemID) + ":" + item.text.toStdString();

            // Separators skip the disabled flag, so a separator line never gains " (disabled)".
            if (! item.isSeparator && ! item.isEnabled) line += " (disabled)";
            if (item.isTicked) line += " (ticked)";
            out.push_back (line);

            if (item.subMenu != nullptr)
                describeInto (*item.subMenu, out, indent + "  ");
        }
    }

    std::vector<std::string> describe (const juce::PopupMenu& menu)
    {
        std::vector<std::string> out;
        describeInto (menu, out);
        return out;
    }

    // The menu's last line when a bound or the depth limit left presets out.
    const std::string notAllListed = "100000099:Some presets not listed (folder too large or too deep) (disabled)";

    // Creates empty files (and their folders) below a root; a path ending in '/' is a folder.
    void makeTree (const juce::File& root, std::initializer_list<const char*> paths)
    {
        // Iterating by juce::String converts each literal so endsWithChar and dropLastCharacters
        // can be used. An ASSERT inside this void helper returns only from the helper, and the
        // calling test keeps running.
        for (juce::String path : paths)
        {
            if (path.endsWithChar ('/'))
                ASSERT_TRUE (root.getChildFile (path.dropLastCharacters (1)).createDirectory().wasOk());
            else
                ASSERT_TRUE (root.getChildFile (path).create().wasOk());
        }
    }

    void symlink (const juce::File& link, const juce::File& target)
    {
        // The second argument lets the call replace anything already at the link's path.
        ASSERT_TRUE (target.createSymbolicLink (link, true));
    }

    juce::String liveState (Proc& p)
    {
        juce::String s;
        // Nine decimal places make a change too small for the default formatting still produce a
        // different string.
        for (int k = 0; k < 216; ++k)
            s << p.parameterIds[k] << '=' << juce::String (p.parameterState->getParameter (p.parameterIds[k])->getValue(), 9) << ';';
        // Adds the three slot orders, compare index, preset name and current file, so one string
        // comparison covers all the state a load may touch.
        s << p.lowBandSlotOrder.toString() << ';' << p.midBandSlotOrder.toString() << ';' << p.highBandSlotOrder.toString()
          << ';' << p.compareIndex.toString() << ';' << p.presetNameValue.toString() << ';' << p.currentPresetFile;
        return s;
    }

    juce::String snapshotText (Proc& p)
    {
        // The snapshots are compared as XML text before and after a load.
        return p.snapshotTree.toXmlString();
    }

    void setNormalised (Proc& p, const juce::String& id, float v)
    {
        // Looks the id up in parameterIds and sets the parameter by that index. The value is
        // normalised, so effect type 17 of the 0..28 range is passed as 17/28.
        p.setParameterByIndex (p.parameterIds.indexOf (id), v);
    }

    float normalised (Proc& p, const juce::String& id)
    {
        return p.parameterState->getParameter (id)->getValue();
    }
}

TEST (MainMenu, TenItemsInOrderWithFiveSeparators)
{
    VelkMainMenuHandler handler;
    // Each item is compared by id and text together, so renumbering an item fails this test just
    // as renaming it does.
    const std::vector<std::string> expected {
        "100000001:Save", "100000002:Save as...", "-",
        "100000003:Initialize", "-",
        "100000006:Set Preset Folder Location", "100000007:Open Preset Folder", "-",
        "100000014:Reset Window Size", "-",
        "100000008:Visit VELK-Plugins", "100000009:Go to Manual Page", "100000010:Bug Report", "-",
        "100000013:About"
    };
    EXPECT_EQ (describe (handler.createMainMenu()), expected);
}

TEST (PresetMenu, SubFoldersFirstThenTheRootsPresets)
{
    velktest::ScopedTempHome home;
    const auto root = home.home.getChildFile ("Presets");
    // Leads holds only a .txt file. Deep is nested inside Bass.
    makeTree (root, { "b.velkpreset", "A.velkpreset", "Bass/x.velkpreset", "Bass/y.velkpreset",
                      "Bass/Deep/z.velkpreset", "Leads/", "Leads/readme.txt" });

    VelkMainMenuHandler handler;
    // Folders come before the root's own presets. Deep, although inside Bass, appears as its own
    // top-level submenu right after Bass. Leads is shown disabled because it holds no preset. Ids
    // then run x=1, y=2, z=3, A=4, b=5.
    const std::vector<std::string> expected {
        "sub:Bass", "  1:x", "  2:y",
        "sub:Deep", "  3:z",
        "sub:Leads (disabled)",
        "4:A", "5:b"
    };
    // a trailing separator names the same folder
    for (const auto& path : { root.getFullPathName(), root.getFullPathName() + "/" })
    {
        // The path with and without a trailing separator must give the same menu and list.
        EXPECT_EQ (describe (handler.buildPresetMenu (path)), expected);
        ASSERT_EQ (handler.presetFiles.size(), 5);
        // presetFiles[i] holds the file of id i + 1: index 2 is z (id 3) and index 3 is A (id 4).
        EXPECT_EQ (handler.presetFiles[2], root.getChildFile ("Bass/Deep/z.velkpreset").getFullPathName());
        EXPECT_EQ (handler.presetFiles[3], root.getChildFile ("A.velkpreset").getFullPathName());
    }
}

TEST (PresetMenu, WhatIsListedAndWhatIsNot)
{
    velktest::ScopedTempHome home;
    const auto root = home.home.getChildFile ("Presets");
    makeTree (root, { "X.VELKPRESET", "a.b.velkpreset", ".hidden.velkpreset", "notes.txt",
                      "p.velkpreset/q.velkpreset",                     // a folder named like a preset
                      ".Hidden/h.velkpreset", ".Hidden/Sub/s.velkpreset", // hidden folder and below
                      "Sub/.secret.velkpreset",                        // dot-files at every level
                      "Zed/z.velkpreset", "_Extra/e.velkpreset" });
    // These links point back to the root and to Sub itself. Neither shows as a submenu, and
    // following them would make the scan descend without end.
    symlink (root.getChildFile ("Sub/loop"), root);                  // back to the root
    symlink (root.getChildFile ("Sub/self"), root.getChildFile ("Sub"));
    // only regular files, links followed: a FIFO or a device would block or never end when loaded
    symlink (root.getChildFile ("Linked.velkpreset"), root.getChildFile ("X.VELKPRESET"));
    // A link to /dev/zero is not listed, since the listing keeps regular files only.
    ASSERT_TRUE (velktest::linkToDevZero (root.getChildFile ("zero.velkpreset")));
    // A dangling link has no regular file behind it and is not listed.
    symlink (root.getChildFile ("gone.velkpreset"), root.getChildFile ("missing.velkpreset"));
    ASSERT_TRUE (velktest::makeFifo (root.getChildFile ("fifo.velkpreset")));
    ASSERT_TRUE (velktest::makeFifo (root.getChildFile ("Sub/fifo.velkpreset")));

    VelkMainMenuHandler handler;
    // Dot-files are listed at every level, but the .Hidden folder and everything below it are not.
    // A folder named like a preset is shown as a folder. Only the last extension is stripped
    // (a.b), and it matches without regard to case (X). The link to a regular file shows as
    // Linked. notes.txt, the fifos, /dev/zero, the dangling link and the loop links are all
    // absent.
    const std::vector<std::string> expected {
        "sub:p.velkpreset", "  1:q",
        "sub:Sub", "  2:.secret",
        "sub:Zed", "  3:z",
        "sub:_Extra", "  4:e", // an underscore sorts after letters
        "5:.hidden", "6:a.b", "7:Linked", "8:X"
    };
    EXPECT_EQ (describe (handler.buildPresetMenu (root.getFullPathName())), expected);
}

TEST (PresetMenu, ScanStopsAtTheDepthLimit)
{
    velktest::ScopedTempHome home;
    const auto root = home.home.getChildFile ("Presets");
    // eight sits in the eighth nested folder and nine in the ninth, just past what the scan
    // reaches.
    makeTree (root, { "1/2/3/4/5/6/7/8/eight.velkpreset", "1/2/3/4/5/6/7/8/9/nine.velkpreset" });

    VelkMainMenuHandler handler;
    const auto lines = describe (handler.buildPresetMenu (root.getFullPathName()));
    // The ten lines are eight folder submenus, the one preset in folder 8, and the closing notice.
    ASSERT_EQ (lines.size(), 10u);
    EXPECT_EQ (lines[7], "sub:8");
    EXPECT_EQ (lines[8], "  1:eight");
    EXPECT_EQ (lines[9], notAllListed);
    EXPECT_EQ (handler.presetFiles.size(), 1);

    // nothing below the last level: nothing was cut
    ASSERT_TRUE (root.getChildFile ("1/2/3/4/5/6/7/8/9").deleteRecursively());
    // With folder 9 gone there is nothing past the limit, so the notice is dropped and nine lines
    // remain.
    EXPECT_EQ (describe (handler.buildPresetMenu (root.getFullPathName())).size(), 9u);
}

// Large sub-folders never push out the folder's own presets; whatever a bound leaves out, the menu
// ends with a disabled line that says so, and the arrows step through the same list.
TEST (PresetMenu, BoundsKeepTheRootsPresetsAndSaySoWhenTheyCut)
{
    constexpr int limit = VelkMainMenuHandler::maxListedFiles;

    struct Case { int inSubFolder, inRoot, subFolders; bool cut; };
    // Case 1: the sub-folder and root together exactly fill the bound, so nothing is cut. Case 2:
    // the sub-folder alone fills it, yet both root presets stay and two of Big's presets are
    // dropped. Case 3: the root alone overflows the bound by one. Case 4: one folder more than
    // maxListedFolders, with only two presets.
    const Case cases[] = {
        { limit - 2, 2, 1, false },
        { limit, 2, 1, true },
        { 0, limit + 1, 1, true },
        { 0, 2, VelkMainMenuHandler::maxListedFolders + 1, true },
    };

    for (const auto& c : cases)
    {
        const auto info = "sub-folder " + std::to_string (c.inSubFolder) + ", root " + std::to_string (c.inRoot)
                        + ", folders " + std::to_string (c.subFolders);
        velktest::ScopedTempHome home;
        const auto root = home.home.getChildFile ("Presets");
        const auto big = root.getChildFile ("Big");
        ASSERT_TRUE (big.createDirectory().wasOk());

        for (int i = 0; i < c.inSubFolder; ++i)
            ASSERT_TRUE (big.getChildFile ("p" + juce::String (i).paddedLeft ('0', 5) + ".velkpreset").create().wasOk());
        for (int i = 0; i < c.inRoot; ++i)
            ASSERT_TRUE (root.getChildFile ("r" + juce::String (i).paddedLeft ('0', 5) + ".velkpreset").create().wasOk());
        // Starts at 1 because Big already counts as one folder. The extra folders stay empty.
        for (int i = 1; i < c.subFolders; ++i)
            ASSERT_TRUE (root.getChildFile ("f" + juce::String (i).paddedLeft ('0', 5)).createDirectory().wasOk());

        VelkMainMenuHandler handler;
        const auto lines = describe (handler.buildPresetMenu (root.getFullPathName()));
        const int rootListed = std::min (c.inRoot, limit);
        ASSERT_EQ (handler.presetFiles.size(), std::min (c.inSubFolder + c.inRoot, limit)) << info;
        EXPECT_EQ (lines.back() == notAllListed, c.cut) << info;

        // every root preset up to the bound is listed, at the end of the list and of the menu
        const auto firstRoot = handler.presetFiles.size() - rootListed;
        EXPECT_EQ (handler.presetFiles[firstRoot], root.getChildFile ("r00000.velkpreset").getFullPathName()) << info;
        // The last preset line, which sits just before the notice when cut, is the last listed
        // root preset, and its id equals presetFiles.size() because ids run from 1 to size.
        EXPECT_EQ (lines[lines.size() - (c.cut ? 2 : 1)], std::to_string (handler.presetFiles.size()) + ":r"
                                                           + juce::String (rootListed - 1).paddedLeft ('0', 5).toStdString()) << info;

        // the last root preset steps on to the first of the list and back
        const auto last = handler.presetFiles[handler.presetFiles.size() - 1];
        const auto first = handler.presetFiles[0];
        // stepPreset returns the id to move to. Forward from the last entry wraps to 1, and back
        // from the first wraps to the last id.
        EXPECT_EQ (handler.stepPreset (true, last, root.getFullPathName()), 1) << info;
        EXPECT_EQ (handler.stepPreset (false, first, root.getFullPathName()), handler.presetFiles.size()) << info;
    }
}

TEST (PresetMenu, NoFolderGivesAnEmptyListAndNoStep)
{
    velktest::ScopedTempHome home;
    makeTree (home.home, { "P/a.velkpreset" });
    const auto existing = home.home.getChildFile ("P/a.velkpreset").getFullPathName();

    VelkMainMenuHandler handler;
    // This first build fills presetFiles with one path, so the calls below are seen to clear it.
    handler.buildPresetMenu (home.home.getChildFile ("P").getFullPathName());
    ASSERT_EQ (handler.presetFiles.size(), 1);

    // A missing folder, an empty path and a relative path each give an empty menu and an empty
    // presetFiles. stepPreset returns 0 even when the current file exists.
    for (const juce::String& folder : { home.home.getChildFile ("missing").getFullPathName(), juce::String(), juce::String ("relative/path") })
    {
        EXPECT_EQ (handler.buildPresetMenu (folder).getNumItems(), 0);
        EXPECT_TRUE (handler.presetFiles.isEmpty());
        EXPECT_EQ (handler.stepPreset (true, existing, folder), 0);
    }
    // An empty current file in a real folder also steps nowhere.
    EXPECT_EQ (handler.stepPreset (true, {}, home.home.getChildFile ("P").getFullPathName()), 0);
}

TEST (PresetMenu, ArrowsWrapAndStartFromOutsideTheList)
{
    velktest::ScopedTempHome home;
    const auto root = home.home.getChildFile ("Presets");
    makeTree (root, { "A.velkpreset", "B.velkpreset", "C.velkpreset", "One/solo.velkpreset" });
    const auto path = [&] (const char* name) { return root.getChildFile (name).getFullPathName(); };
    const auto folder = root.getFullPathName();
    // ids: 1 solo, 2 A, 3 B, 4 C

    {
        VelkMainMenuHandler handler;
        // Each handler here is fresh and never had buildPresetMenu called, so stepPreset finds the
        // list by scanning the folder itself.
        EXPECT_EQ (handler.stepPreset (true, path ("C.velkpreset"), folder), 1);  // last -> first
        EXPECT_EQ (handler.stepPreset (false, path ("One/solo.velkpreset"), folder), 4); // first -> last
        // A is id 2, so forward gives 3 (B) and back gives 1 (solo).
        EXPECT_EQ (handler.stepPreset (true, path ("A.velkpreset"), folder), 3);
        EXPECT_EQ (handler.stepPreset (false, path ("A.velkpreset"), folder), 1);
    }

    // a current file outside the folder (saved elsewhere)
    const auto outside = home.home.getChildFile ("elsewhere.velkpreset").getFullPathName();
    {
        VelkMainMenuHandler handler;
        // A file not in the list steps forward to id 1, and the handler keeps that id for its next
        // step.
        EXPECT_EQ (handler.stepPreset (true, outside, folder), 1);
        EXPECT_EQ (handler.stepPreset (false, outside, folder), 1); // the stored id is one past it
    }
    {
        VelkMainMenuHandler handler;
        // With no id kept yet, a step back from an outside file lands on the last id, 4.
        EXPECT_EQ (handler.stepPreset (false, outside, folder), 4);
    }

    // a single preset steps to itself both ways
    {
        VelkMainMenuHandler handler;
        const auto one = root.getChildFile ("One").getFullPathName();
        // Folder One holds only solo, so both directions return its id, 1.
        EXPECT_EQ (handler.stepPreset (true, path ("One/solo.velkpreset"), one), 1);
        EXPECT_EQ (handler.stepPreset (false, path ("One/solo.velkpreset"), one), 1);
    }
}

// The opener gets the path as one argument: a name full of shell syntax runs nothing.
TEST (MainMenu, OpenerGetsThePathAsOneArgument)
{
    velktest::ScopedTempHome home;
    const auto bin = home.home.getChildFile ("bin");
    const auto log = home.home.getChildFile ("args.txt");
    const auto pwned = home.home.getChildFile ("pwned");
    ASSERT_TRUE (bin.createDirectory().wasOk());
    // A fake xdg-open placed first on PATH writes each argument it receives on its own line.
    const auto fake = bin.getChildFile ("xdg-open");
    // the list appears whole, by a rename, however slowly the script runs
    ASSERT_TRUE (fake.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.getFullPathName() + ".part'\n"
                                       "mv '" + log.getFullPathName() + ".part' '" + log.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (fake.setExecutePermission (true));

    // The old PATH is kept so it can be restored after the call.
    const juce::String oldPath (std::getenv ("PATH"));
    setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    VelkMainMenuHandler handler;
    // The target holds a space, a semicolon and a command substitution. Split or handed to a
    // shell, these would create the file checked below.
    const auto target = home.home.getFullPathName() + "/a b; touch " + pwned.getFullPathName() + " $(id)";
    EXPECT_TRUE (handler.openWithSystem (target));
    // The opener runs as a separate process, so messages are pumped until its log appears.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return log.existsAsFile(); }));
    // Pumping a little longer after the log appears gives any other launched command time to act
    // before pwned is checked.
    velktest::pumpMessages (100);
    // An empty path opens nothing and reports false.
    EXPECT_FALSE (handler.openWithSystem ({}));
    setenv ("PATH", oldPath.toRawUTF8(), 1);

    // The log holds exactly the target and one newline, meaning one argument that was not split at
    // the space or semicolon.
    EXPECT_EQ (log.loadFileAsString(), target + "\n");
    EXPECT_FALSE (pwned.exists());
}

TEST (PresetFiles, ExtensionIsAppendedUnlessPresent)
{
    // Only paths are built here, so the folder need not exist.
    const juce::File dir ("/tmp/presets");
    const std::pair<const char*, const char*> cases[] = {
        { "Lead", "Lead.velkpreset" },
        { "Lead.txt", "Lead.txt.velkpreset" },
        { "Lead.VELKPRESET", "Lead.VELKPRESET" },
        { "Lead.velkpreset", "Lead.velkpreset" },
        { "Lead.velkpreset.bak", "Lead.velkpreset.bak.velkpreset" },
    };
    // The extension counts only when it is the last one, and it matches in any case:
    // Lead.VELKPRESET stays as it is, while Lead.velkpreset.bak gets another extension.
    for (auto [chosen, expected] : cases)
        EXPECT_EQ (velkpreset::withPresetExtension (dir.getChildFile (chosen)), dir.getChildFile (expected)) << chosen;
}

TEST (PresetFiles, SaveAsStartsInTheLastFolderElseThePresetFolder)
{
    velktest::ScopedTempHome home;
    PluginSettingState settings;
    const auto presets = home.home.getChildFile ("share/Presets");
    settings.presetLocationValue = presets.getFullPathName();

    // a fresh installation has no preset folder yet: it is made, as an installer would have
    EXPECT_EQ (velkpreset::saveAsStartFolder (settings), presets);
    // The missing preset folder is created by the first call.
    EXPECT_TRUE (presets.isDirectory());

    // the last Save as folder is not made again: what exists of its path
    settings.lastSaveFolder = home.home.getChildFile ("gone/deeper").getFullPathName();
    // gone/deeper does not exist, so its nearest existing ancestor, home, is returned, and gone is
    // not created.
    EXPECT_EQ (velkpreset::saveAsStartFolder (settings), home.home);
    EXPECT_FALSE (home.home.getChildFile ("gone").exists());
    settings.lastSaveFolder.clear();

    // a preset folder that cannot be made: what exists of its path
    const auto blocker = home.home.getChildFile ("file");
    // A regular file named "file" makes file/Presets impossible to create, so the fallback is
    // again the existing ancestor, home.
    ASSERT_TRUE (blocker.create().wasOk());
    settings.presetLocationValue = blocker.getChildFile ("Presets").getFullPathName();
    EXPECT_EQ (velkpreset::saveAsStartFolder (settings), home.home);
    settings.presetLocationValue = presets.getFullPathName();

    // the dialog is offered the preset's name as a file, never the folder's own name
    const std::pair<const char*, const char*> names[] = {
        { "Preset", "Preset.velkpreset" },
        { "init*", "init.velkpreset" },
        { "", "Preset.velkpreset" },
        { "..", "Preset.velkpreset" },
        { "a/b", "ab.velkpreset" },
        { "Lead.VELKPRESET", "Lead.VELKPRESET" },
    };
    // Characters not allowed in a file name are removed ("init*" becomes init, "a/b" becomes ab).
    // An empty name or ".." becomes Preset. The extension follows withPresetExtension.
    for (auto [name, expected] : names)
    {
        settings.presetNameValue = juce::String (name);
        EXPECT_EQ (velkpreset::saveAsStartFile (settings), presets.getChildFile (expected)) << name;
    }

    // An existing lastSaveFolder takes precedence over the preset folder.
    settings.lastSaveFolder = home.home.getFullPathName();
    EXPECT_EQ (velkpreset::saveAsStartFolder (settings), home.home);
}

TEST (PresetFiles, SaveAndLoadRoundTrip)
{
    velktest::ScopedTempHome home;
    const auto file = velkpreset::withPresetExtension (home.home.getChildFile ("Lead"));

    Proc p;
    setNormalised (p, "midband_fx2knob3", 0.25f);
    // 17/28 selects effect type 17 of the 0..28 range.
    setNormalised (p, "lowband_fxslot1", 17.0f / 28.0f);
    setNormalised (p, "master_output", 0.8f);
    setNormalised (p, "master_width", 0.7f);
    p.lowBandSlotOrder = 21345;

    // Saving also renames the instance after the file and records it as the current file, as
    // checked below.
    ASSERT_TRUE (velkpreset::savePreset (p, file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VELKVORNIX");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "Lead");
    EXPECT_EQ (p.presetNameValue.toString(), "Lead");
    EXPECT_EQ (p.currentPresetFile, file.getFullPathName());

    // a second instance with the lock on loads it but keeps its master output
    Proc q;
    // q's master output differs from the preset's, and its inout_lock is at 1, which must keep
    // master_output from being loaded.
    setNormalised (q, "master_output", 0.3f);
    setNormalised (q, "inout_lock", 1.0f);
    juce::String problem;
    // problem is filled only on failure, so it stays empty here.
    ASSERT_TRUE (velkpreset::loadPreset (q, file, problem)) << problem;
    EXPECT_TRUE (problem.isEmpty());
    // busyValue is already set when loadPreset returns, and is cleared later through the message
    // loop, which the last line pumps until it falls.
    EXPECT_TRUE ((bool) q.busyValue.getValue());
    EXPECT_EQ (q.currentPresetFile, file.getFullPathName());
    EXPECT_EQ (q.presetNameValue.toString(), "Lead");
    EXPECT_FLOAT_EQ (normalised (q, "midband_fx2knob3"), 0.25f);
    EXPECT_FLOAT_EQ (normalised (q, "lowband_fxslot1"), 17.0f / 28.0f);
    EXPECT_FLOAT_EQ (normalised (q, "master_width"), 0.7f);
    EXPECT_FLOAT_EQ (normalised (q, "master_output"), 0.3f);
    EXPECT_EQ ((int) q.lowBandSlotOrder.getValue(), 21345);
    // The loaded slot order must reach the engine's band as well as the Value.
    EXPECT_EQ (q.engine->getBand (0).getSlotOrderCode(), 21345);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! (bool) q.busyValue.getValue(); }));
}

TEST (PresetFiles, BrokenOrForeignFileChangesNothing)
{
    velktest::ScopedTempHome home;
    Proc p;
    setNormalised (p, "highband_fx4knob1", 0.4f);
    p.midBandSlotOrder = 54321;
    p.currentPresetFile = "/somewhere/Previous.velkpreset";
    p.presetNameValue = "Previous";

    const auto valid = juce::String (p.createStateXml().toString());
    // The valid XML is cut at its last '>' and followed by a comment of maxFileBytes characters.
    // The file stays well formed but exceeds the size bound.
    juce::String big (valid.upToLastOccurrenceOf (">", true, false));
    big << "<!--" << juce::String::repeatedString ("x", (int) velkpreset::maxFileBytes) << "-->";

    const std::pair<const char*, juce::String> cases[] = {
        { "missing", {} },
        { "empty", "" },
        { "garbage", "this is not xml" },
        { "foreign root", "<?xml version=\"1.0\"?>\n<Preset lowband_input=\"0.9\"/>" },
        { "cut off", valid.dropLastCharacters (40) },
        { "doctype", "<?xml version=\"1.0\"?><!DOCTYPE VELKVORNIX [<!ENTITY a \"0.9\">]><VELKVORNIX lowband_input=\"&a;\"/>" },
        { "too large", big },
        { "fifo", {} },        // opening it would wait for a writer for ever
        { "device link", {} }, // a link to /dev/zero: its size reads 0, reading it never ends
        { "folder", {} },
    };

    for (const auto& [name, content] : cases)
    {
        const juce::String kind (name);
        const auto file = home.home.getChildFile (kind + ".velkpreset");
        if (kind == "fifo")
        {
            ASSERT_TRUE (velktest::makeFifo (file));
        }
        else if (kind == "device link")
        {
            ASSERT_TRUE (velktest::linkToDevZero (file));
        }
        else if (kind == "folder")
        {
            ASSERT_TRUE (file.createDirectory().wasOk());
        }
        else if (kind != "missing")
        {
            // Passing nullptr for line endings writes the content unchanged.
            ASSERT_TRUE (file.replaceWithText (content, false, false, nullptr));
        }

        // State and snapshots are captured per case, so each case must leave them exactly as they
        // were.
        const auto before = liveState (p);
        const auto snapshotsBefore = snapshotText (p);
        juce::String problem;
        {
            // The deadline bounds the load, so a read that blocks on the fifo or the device fails
            // the test instead of hanging it.
            velktest::ScopedDeadline deadline ("loading the \"" + kind.toStdString() + "\" preset", 2000);
            EXPECT_FALSE (velkpreset::loadPreset (p, file, problem)) << name;
        }
        // The problem text must name the file, whatever the failure.
        EXPECT_TRUE (problem.contains (file.getFileName())) << name << ": " << problem;
        EXPECT_EQ (liveState (p), before) << name;
        EXPECT_EQ (snapshotText (p), snapshotsBefore) << name;
        // A failed load must not leave the busy flag or stateLoading set.
        EXPECT_FALSE ((bool) p.busyValue.getValue()) << name;
        EXPECT_FALSE (p.stateLoading) << name;
    }
}

// A write that fails half-way (here: the file size limit) leaves the old preset, the name and
// the current file as they were, and no temporary file behind.
TEST (PresetFiles, FailedSaveKeepsTheOldFile)
{
    velktest::ScopedTempHome home;
    const auto folder = home.home.getChildFile ("Presets");
    ASSERT_TRUE (folder.createDirectory().wasOk());
    const auto file = folder.getChildFile ("Keep.velkpreset");

    Proc p;
    // This first save runs without a limit and gives the bytes that must survive.
    ASSERT_TRUE (velkpreset::savePreset (p, file));
    const auto oldBytes = file.loadFileAsString();
    p.presetNameValue = "Edited";
    p.currentPresetFile = "/somewhere/else.velkpreset";

    {
        velktest::ScopedFileSizeLimit limit (1000);
        // active confirms the limit took effect. Without it, the failing save below would prove
        // nothing.
        ASSERT_TRUE (limit.active);
        EXPECT_FALSE (velkpreset::savePreset (p, file));
    }

    EXPECT_EQ (file.loadFileAsString(), oldBytes);
    EXPECT_EQ (p.presetNameValue.toString(), "Edited");
    EXPECT_EQ (p.currentPresetFile, "/somewhere/else.velkpreset");
    // Keep.velkpreset is the only visible entry left in the folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles), 1);
}

TEST (PresetFiles, InitializeResetsEverything)
{
    velktest::ScopedTempHome home;
    Proc p;
    for (const char* id : { "lowband_fxslot3", "masterfx_type" })
        setNormalised (p, id, 5.0f / 28.0f);
    for (const char* id : { "midband_fx1knob2", "master_input", "master_output", "master_bypass", "inout_lock" })
        setNormalised (p, id, 1.0f);
    p.lowBandSlotOrder = 21345;
    p.highBandSlotOrder = 54321;
    // Pushes the edited orders into the engine's bands, so the reset is seen to reach the engine
    // too.
    for (int b = 0; b < 3; ++b)
        p.applyBandSlotOrder (b);
    p.storeCurrentIntoActiveSnapshot(); // both snapshots hold the edits
    // Selects the second snapshot, and the next line makes the first differ, so the reset must
    // clear both snapshots and the index.
    p.compareIndex = 1;
    p.snapshotTree.getChildWithName ("snap_a").setProperty ("slotorder_mid", 13245, nullptr);
    p.currentPresetFile = "/somewhere/x.velkpreset";

    velkpreset::initialiseAll (p);

    for (int k = 0; k < 216; ++k)
    {
        const auto* param = p.parameterState->getParameter (p.parameterIds[k]);
        // Every one of the 216 parameters, and both snapshots' copies of it, must be back at its
        // default value.
        EXPECT_EQ (param->getValue(), param->getDefaultValue()) << p.parameterIds[k];
        for (const char* snap : { "snap_a", "snap_b" })
            EXPECT_EQ ((float) p.snapshotTree.getChildWithName (snap)[p.parameterIds[k]], param->getDefaultValue())
                << snap << " " << p.parameterIds[k];
    }

    const juce::Value* orders[] = { &p.lowBandSlotOrder, &p.midBandSlotOrder, &p.highBandSlotOrder };
    for (int b = 0; b < 3; ++b)
    {
        // 12345 is the order every band returns to, in the Value and in the engine.
        EXPECT_EQ (orders[b]->toString(), "12345");
        EXPECT_EQ (p.engine->getBand (b).getSlotOrderCode(), 12345);
    }
    for (const char* snap : { "snap_a", "snap_b" })
        for (const char* property : { "slotorder_low", "slotorder_mid", "slotorder_high" })
            EXPECT_EQ ((int) p.snapshotTree.getChildWithName (snap)[property], 12345) << snap << " " << property;

    EXPECT_EQ ((int) p.compareIndex.getValue(), 0);
    // Initialising names the preset init* and forgets the current file.
    EXPECT_EQ (p.presetNameValue.toString(), "init*");
    EXPECT_TRUE (p.currentPresetFile.isEmpty());
}
