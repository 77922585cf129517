#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "editor/VelkPresetFiles.h"
#include "FileSizeLimit.h"
#include "GuiTestHelpers.h"
#include "MenuTestHelpers.h"
#include "TestHelpers.h"

// The main menu, the preset menu, the preset arrows and preset files as the open editor runs them.
namespace
{
    using Editor = VelkvornixAudioProcessorEditor;

    struct PresetRig
    {
        PresetRig()
        {
            folder.createDirectory();
            editor.reset (dynamic_cast<Editor*> (p.createEditor()));
            editor->setTopLeftPosition (50, 60);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        ~PresetRig()
        {
            editor.reset();
            velktest::pumpMessages (20);
        }

        // Writes a preset file whose "midband_fx1knob1" holds the value, then puts it back.
        juce::File writePreset (const juce::String& relativePath, float knob)
        {
            const auto id = p.parameterIds.indexOf ("midband_fx1knob1");
            const auto before = knob1();
            const auto name = p.presetNameValue.toString();
            const auto current = p.currentPresetFile;
            p.setParameterByIndex (id, knob);
            const auto file = folder.getChildFile (relativePath);
            EXPECT_TRUE (velkpreset::savePreset (p, file));
            p.setParameterByIndex (id, before);
            p.presetNameValue = name;
            p.currentPresetFile = current;
            return file;
        }

        float knob1() { return p.parameterState->getParameter ("midband_fx1knob1")->getValue(); }

        void click (juce::Button& button)
        {
            button.triggerClick();
            velktest::pumpMessages (10);
        }

        // Clicks a button that opens a menu and returns the menu's window. A menu closes itself
        // once no window of ours has the focus, which another program on the display can take at
        // any time: so no more messages run between its opening and the test's keys.
        juce::Component* openMenuWith (juce::Button& button)
        {
            EXPECT_TRUE (velktest::focusWindow (*editor));
            button.triggerClick();
            velktest::pumpUntil ([] { return velktest::findOpenMenuWindow() != nullptr; }, 1000);
            return velktest::findOpenMenuWindow();
        }

        velktest::ScopedTempHome home; // first: the processor reads the settings file
        juce::File folder { home.presetFolder() };
        VelkvornixAudioProcessor p;
        std::unique_ptr<Editor> editor;
    };

    void press (juce::Component& window, std::initializer_list<int> keys)
    {
        for (int key : keys)
            window.keyPressed (juce::KeyPress (key));
    }

    template <typename Type>
    Type* findOnDesktop()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = dynamic_cast<Type*> (desktop.getComponent (i)); c != nullptr && c->isVisible())
                return c;
        return nullptr;
    }

    template <typename Type>
    Type* findChild (juce::Component& parent, std::function<bool (Type&)> matches = {})
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* c = dynamic_cast<Type*> (child); c != nullptr && (matches == nullptr || matches (*c)))
                return c;
            if (auto* found = findChild<Type> (*child, matches))
                return found;
        }
        return nullptr;
    }

    juce::TextButton* buttonLabelled (juce::Component& parent, const juce::String& text)
    {
        return findChild<juce::TextButton> (parent, [&] (juce::TextButton& b) { return b.getButtonText() == text; });
    }

    // The file dialog: JUCE's own where the desktop has none.
    juce::FileBrowserComponent* openFileBrowser()
    {
        if (! velktest::pumpUntil ([] { return findOnDesktop<juce::FileChooserDialogBox>() != nullptr; }))
            return nullptr;
        return findChild<juce::FileBrowserComponent> (*findOnDesktop<juce::FileChooserDialogBox>());
    }

    void confirmFileBrowser (const juce::String& verb)
    {
        auto* dialog = findOnDesktop<juce::FileChooserDialogBox>();
        ASSERT_NE (dialog, nullptr);
        auto* ok = buttonLabelled (*dialog, verb);
        ASSERT_NE (ok, nullptr);
        ok->triggerClick();
        EXPECT_TRUE (velktest::pumpUntil ([] { return findOnDesktop<juce::FileChooserDialogBox>() == nullptr; }));
    }

    // The message box showing, if any.
    juce::AlertWindow* openMessageBox() { return findOnDesktop<juce::AlertWindow>(); }

    void answerMessageBox (const juce::String& buttonText)
    {
        auto* box = openMessageBox();
        ASSERT_NE (box, nullptr);
        auto* button = buttonLabelled (*box, buttonText);
        ASSERT_NE (button, nullptr);
        button->triggerClick();
        EXPECT_TRUE (velktest::pumpUntil ([] { return openMessageBox() == nullptr; }));
    }

    bool nativeDialogs() { return juce::FileChooser::isPlatformDialogAvailable(); }

    // Puts the named environment variables (set or not) and the working directory back as they
    // were, however the test ends.
    class ScopedEnvironment
    {
    public:
        explicit ScopedEnvironment (std::initializer_list<const char*> names)
            : workingDirectory (juce::File::getCurrentWorkingDirectory())
        {
            for (auto* name : names)
            {
                const char* value = std::getenv (name);
                saved.push_back ({ name, value != nullptr, value != nullptr ? value : "" });
            }
        }

        ~ScopedEnvironment()
        {
            for (const auto& v : saved)
            {
                if (v.wasSet)
                    setenv (v.name.c_str(), v.value.c_str(), 1);
                else
                    unsetenv (v.name.c_str());
            }

            workingDirectory.setAsCurrentWorkingDirectory();
        }

    private:
        struct Variable { std::string name; bool wasSet; std::string value; };
        std::vector<Variable> saved;
        juce::File workingDirectory;

        ScopedEnvironment (const ScopedEnvironment&) = delete;
        ScopedEnvironment& operator= (const ScopedEnvironment&) = delete;
    };
}

TEST (EditorPresets, MainMenuFromItsButtonResetsTheWindowSize)
{
    PresetRig rig;
    auto& editor = *rig.editor;
    editor.setSize (1179, 737);
    ASSERT_TRUE (velktest::pumpUntil ([&] { return rig.p.windowWidth == 1179; }));

    auto* menu = rig.openMenuWith (editor.mainPanel->menuButton);
    ASSERT_NE (menu, nullptr);
    EXPECT_EQ (&menu->getLookAndFeel(), &editor.popupMenuLook);
    velktest::saveScreenshot (velktest::render (*menu), "main-menu");

    // the sixth item is "Reset Window Size"
    press (*menu, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey,
                    juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey });
    EXPECT_TRUE (velktest::pumpUntil ([&] { return editor.getWidth() == 943; }));
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (50, 60, 943, 589));
    EXPECT_EQ (editor.mainPanel->menuButton.getState(), juce::Button::buttonNormal);

    // saved once resizing has settled
    EXPECT_TRUE (velktest::pumpUntil ([&] { return rig.p.windowWidth == 943; }));
    auto xml = juce::parseXML (rig.home.settingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 943);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 589);
}

TEST (EditorPresets, PresetMenuLoadsTheChosenPreset)
{
    PresetRig rig;
    rig.writePreset ("Bass/x.velkpreset", 0.1f);
    const auto a = rig.writePreset ("A.velkpreset", 0.2f);
    rig.folder.getChildFile ("Leads").createDirectory();

    auto* menu = rig.openMenuWith (rig.editor->mainPanel->presetButton);
    ASSERT_NE (menu, nullptr);
    velktest::saveScreenshot (velktest::render (*menu), "preset-menu");
    // "Bass", then "A": the empty "Leads" between them is greyed and passed over
    press (*menu, { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey });

    EXPECT_TRUE (velktest::pumpUntil ([&] { return rig.p.currentPresetFile == a.getFullPathName(); }));
    EXPECT_FLOAT_EQ (rig.knob1(), 0.2f);
    EXPECT_EQ (rig.editor->mainPanel->presetNameLabel.getText(), "A");
    // busy until the slots have been re-sent (the timer may have run already on a slow machine)
    EXPECT_EQ ((bool) rig.p.busyValue.getValue(), rig.p.isTimerRunning (VelkvornixAudioProcessor::timerResendSlotParameters));
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! (bool) rig.p.busyValue.getValue(); }));

    // no folder: the button opens nothing
    rig.p.presetLocationValue = juce::String();
    EXPECT_EQ (rig.openMenuWith (rig.editor->mainPanel->presetButton), nullptr);

    // Initialize: "init*", no current file, so the arrows do nothing
    rig.p.presetLocationValue = rig.folder.getFullPathName();
    rig.editor->handleMainMenuResult (VelkMainMenuHandler::initialize);
    EXPECT_EQ (rig.editor->mainPanel->presetNameLabel.getText(), "init*");
    EXPECT_TRUE (rig.p.currentPresetFile.isEmpty());
    rig.click (rig.editor->mainPanel->presetRightButton);
    velktest::pumpMessages (50);
    EXPECT_TRUE (rig.p.currentPresetFile.isEmpty());
}

TEST (EditorPresets, ArrowsStepAndASecondPressWithinAQuarterSecondIsIgnored)
{
    PresetRig rig;
    const auto p1 = rig.writePreset ("P1.velkpreset", 0.1f);
    const auto p2 = rig.writePreset ("P2.velkpreset", 0.2f);
    rig.writePreset ("P3.velkpreset", 0.3f);
    rig.p.currentPresetFile = rig.home.home.getChildFile ("elsewhere.velkpreset").getFullPathName();
    auto& top = *rig.editor->mainPanel;

    // From outside the folder: the first. The load runs here and the second press follows at
    // once, with no message between them, so it falls inside the pause however slow the machine.
    ASSERT_TRUE (velktest::clickThroughWindow (*rig.editor, top.presetRightButton));
    rig.editor->handleUpdateNowIfNeeded();
    EXPECT_EQ (rig.p.currentPresetFile, p1.getFullPathName());
    EXPECT_TRUE (rig.editor->isTimerRunning (Editor::presetLoadReady));
    EXPECT_EQ (rig.editor->getTimerInterval (Editor::presetLoadReady), 250);
    ASSERT_TRUE (velktest::clickThroughWindow (*rig.editor, top.presetRightButton)); // within the pause: dropped
    EXPECT_FALSE (rig.editor->isUpdatePending());

    // the pause ends: the press was not kept for later
    ASSERT_TRUE (velktest::pumpUntil ([&] { return rig.editor->presetLoadEnabled; }));
    velktest::pumpMessages (50);
    EXPECT_EQ (rig.p.currentPresetFile, p1.getFullPathName());
    EXPECT_FLOAT_EQ (rig.knob1(), 0.1f);

    rig.click (top.presetRightButton);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return rig.p.currentPresetFile == p2.getFullPathName(); }));
    EXPECT_FLOAT_EQ (rig.knob1(), 0.2f);
    ASSERT_TRUE (velktest::pumpUntil ([&] { return rig.editor->presetLoadEnabled; }));
    rig.click (top.presetLeftButton);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return rig.p.currentPresetFile == p1.getFullPathName(); }));
}

TEST (EditorPresets, FailuresAreReportedAndChangeNothing)
{
    PresetRig rig;
    const auto a = rig.writePreset ("A.velkpreset", 0.1f);
    const auto broken = rig.folder.getChildFile ("B.velkpreset");
    ASSERT_TRUE (broken.replaceWithText ("<VELKVORNIX midband_fx1knob1=\"0.9\""));
    const auto c = rig.writePreset ("C.velkpreset", 0.3f);
    auto& top = *rig.editor->mainPanel;

    rig.editor->loadPresetFile (a.getFullPathName());
    ASSERT_TRUE (velktest::pumpUntil ([&] { return ! (bool) rig.p.busyValue.getValue(); }));

    rig.click (top.presetRightButton);
    ASSERT_TRUE (velktest::pumpUntil ([] { return openMessageBox() != nullptr; }));
    EXPECT_TRUE (openMessageBox()->getDescription().contains ("B.velkpreset"));
    EXPECT_EQ (rig.p.currentPresetFile, a.getFullPathName());
    EXPECT_EQ (top.presetNameLabel.getText(), "A");
    EXPECT_FLOAT_EQ (rig.knob1(), 0.1f);
    EXPECT_FALSE ((bool) rig.p.busyValue.getValue());
    answerMessageBox ("OK");

    // the next press goes on past the broken preset
    ASSERT_TRUE (velktest::pumpUntil ([&] { return rig.editor->presetLoadEnabled; }));
    rig.click (top.presetRightButton);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return rig.p.currentPresetFile == c.getFullPathName(); }));

    // a Save that cannot be written keeps the old file and says so
    const auto oldBytes = c.loadFileAsString();
    rig.p.setParameterByIndex (rig.p.parameterIds.indexOf ("midband_fx1knob1"), 0.77f);
    {
        velktest::ScopedFileSizeLimit limit (1000);
        ASSERT_TRUE (limit.active);
        rig.editor->handleMainMenuResult (VelkMainMenuHandler::save);
    }

    EXPECT_EQ (c.loadFileAsString(), oldBytes);
    ASSERT_NE (openMessageBox(), nullptr);
    EXPECT_TRUE (openMessageBox()->getDescription().contains (c.getFullPathName()));
    EXPECT_TRUE (openMessageBox()->getDescription().contains ("An existing file there was left as it was."));
    answerMessageBox ("OK");

    // where there was no file, the message does not speak of one
    const auto fresh = rig.folder.getChildFile ("Fresh.velkpreset");
    rig.p.currentPresetFile = fresh.getFullPathName();
    {
        velktest::ScopedFileSizeLimit limit (1000);
        ASSERT_TRUE (limit.active);
        rig.editor->handleMainMenuResult (VelkMainMenuHandler::save);
    }

    EXPECT_FALSE (fresh.exists());
    ASSERT_NE (openMessageBox(), nullptr);
    EXPECT_TRUE (openMessageBox()->getDescription().contains (fresh.getFullPathName()));
    EXPECT_FALSE (openMessageBox()->getDescription().contains ("existing"));

    // the box goes with the editor
    rig.editor.reset();
    velktest::pumpMessages (50);
    EXPECT_EQ (openMessageBox(), nullptr);
}

// A listed preset that is gone by the time it loads (another program renamed it while the menu
// was open): the arrows then start as from a preset outside the folder, not from wherever they
// stepped to before.
TEST (EditorPresets, ArrowsAfterAVanishedPresetStartAsFromOutsideTheFolder)
{
    for (const bool forward : { true, false })
    {
        SCOPED_TRACE (forward ? ">" : "<");
        PresetRig rig;
        juce::File files[5];
        for (int i = 0; i < 5; ++i)
            files[i] = rig.writePreset (juce::String::charToString ((juce::juce_wchar) ('A' + i)) + ".velkpreset", 0.1f * (float) (i + 1));
        auto& editor = *rig.editor;
        auto& top = *editor.mainPanel;
        const auto loadedAndReady = [&] (const juce::File& file)
        {
            return velktest::pumpUntil ([&] { return rig.p.currentPresetFile == file.getFullPathName() && editor.presetLoadEnabled; });
        };

        // two steps leave a position behind: from outside to A, then to B
        rig.p.currentPresetFile = rig.home.home.getChildFile ("elsewhere.velkpreset").getFullPathName();
        rig.click (top.presetRightButton);
        ASSERT_TRUE (loadedAndReady (files[0]));
        rig.click (top.presetRightButton);
        ASSERT_TRUE (loadedAndReady (files[1]));

        // E is chosen from the menu, renamed to Z before it loads
        editor.buildPresetMenu (rig.folder.getFullPathName());
        const auto renamed = rig.folder.getChildFile ("Z.velkpreset");
        ASSERT_TRUE (files[4].moveFileTo (renamed));
        editor.handleMainMenuResult (5);
        ASSERT_TRUE (velktest::pumpUntil ([] { return openMessageBox() != nullptr; }));
        answerMessageBox ("OK");
        ASSERT_TRUE (velktest::pumpUntil ([&] { return editor.presetLoadEnabled; }));
        EXPECT_EQ (rig.p.currentPresetFile, files[1].getFullPathName());

        // A B C D Z: ">" takes the first, "<" the last
        rig.click (forward ? top.presetRightButton : top.presetLeftButton);
        EXPECT_TRUE (loadedAndReady (forward ? files[0] : renamed)) << rig.p.currentPresetFile;
    }
}

TEST (EditorPresets, SaveAndSaveAsThroughTheFileDialog)
{
    if (nativeDialogs())
        GTEST_SKIP() << "the desktop's own file dialog cannot be driven from here";

    PresetRig rig;
    auto& editor = *rig.editor;
    auto& p = rig.p;
    const auto knob = p.parameterIds.indexOf ("midband_fx1knob1");

    // the first one starts in the preset folder, which a fresh installation does not have yet,
    // offering the preset's name
    ASSERT_TRUE (rig.folder.deleteRecursively());
    editor.handleMainMenuResult (VelkMainMenuHandler::saveAs);
    auto* browser = openFileBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (rig.folder.isDirectory());
    EXPECT_EQ (browser->getRoot(), rig.folder);
    EXPECT_EQ (browser->getSelectedFile (0), rig.folder.getChildFile ("Preset.velkpreset"));
    browser->setFileName ("Lead");
    confirmFileBrowser ("Save");

    const auto lead = rig.folder.getChildFile ("Lead.velkpreset");
    ASSERT_TRUE (lead.existsAsFile());
    EXPECT_TRUE (lead.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ (juce::parseXML (lead)->getStringAttribute ("presetName"), "Lead");
    EXPECT_EQ (editor.mainPanel->presetNameLabel.getText(), "Lead");
    EXPECT_EQ (p.currentPresetFile, lead.getFullPathName());

    // a name that begins with a dot is saved as typed, and listed like any other
    editor.handleMainMenuResult (VelkMainMenuHandler::saveAs);
    ASSERT_NE (browser = openFileBrowser(), nullptr);
    browser->setFileName (".hidden");
    confirmFileBrowser ("Save");
    const auto dotted = rig.folder.getChildFile (".hidden.velkpreset");
    ASSERT_TRUE (dotted.existsAsFile());
    editor.buildPresetMenu (rig.folder.getFullPathName());
    EXPECT_EQ (editor.presetFiles.joinIntoString ("\n"), dotted.getFullPathName() + "\n" + lead.getFullPathName());

    // into another folder, with a name that has an extension of its own
    editor.handleMainMenuResult (VelkMainMenuHandler::saveAs);
    ASSERT_NE (browser = openFileBrowser(), nullptr);
    browser->setFileName ("Other/Lead.txt");
    confirmFileBrowser ("Save");
    const auto other = rig.folder.getChildFile ("Other/Lead.txt.velkpreset");
    ASSERT_TRUE (other.existsAsFile());
    EXPECT_EQ (editor.mainPanel->presetNameLabel.getText(), "Lead.txt");
    EXPECT_EQ (p.lastSaveFolder, other.getParentDirectory().getFullPathName());

    // the next one starts there; the same name again asks before replacing
    p.setParameterByIndex (knob, 0.6f);
    editor.handleMainMenuResult (VelkMainMenuHandler::saveAs);
    ASSERT_NE (browser = openFileBrowser(), nullptr);
    EXPECT_EQ (browser->getRoot(), other.getParentDirectory());
    browser->setFileName ("Lead.txt");
    confirmFileBrowser ("Save");
    ASSERT_TRUE (velktest::pumpUntil ([] { return openMessageBox() != nullptr; }));
    answerMessageBox ("Cancel");
    EXPECT_FLOAT_EQ ((float) juce::parseXML (other)->getDoubleAttribute ("midband_fx1knob1"), 0.0f);

    editor.handleMainMenuResult (VelkMainMenuHandler::saveAs);
    ASSERT_NE (browser = openFileBrowser(), nullptr);
    browser->setFileName ("Lead.txt");
    confirmFileBrowser ("Save");
    ASSERT_TRUE (velktest::pumpUntil ([] { return openMessageBox() != nullptr; }));
    answerMessageBox ("Replace");
    EXPECT_FLOAT_EQ ((float) juce::parseXML (other)->getDoubleAttribute ("midband_fx1knob1"), 0.6f);

    // Save overwrites the current file without asking
    p.setParameterByIndex (knob, 0.4f);
    p.presetNameValue = "edited";
    editor.handleMainMenuResult (VelkMainMenuHandler::save);
    EXPECT_EQ (findOnDesktop<juce::FileChooserDialogBox>(), nullptr);
    EXPECT_FLOAT_EQ ((float) juce::parseXML (other)->getDoubleAttribute ("midband_fx1knob1"), 0.4f);
    EXPECT_EQ (p.presetNameValue.toString(), "Lead.txt");

    // with no current file Save asks for one; the editor closes with the dialog open
    p.currentPresetFile.clear();
    editor.handleMainMenuResult (VelkMainMenuHandler::save);
    ASSERT_NE (openFileBrowser(), nullptr);
    rig.editor.reset();
    velktest::pumpMessages (50);
    EXPECT_EQ (findOnDesktop<juce::FileChooserDialogBox>(), nullptr);
}

TEST (EditorPresets, PresetFolderIsChosenInTheDialogAndKeptInTheSettings)
{
    if (nativeDialogs())
        GTEST_SKIP() << "the desktop's own file dialog cannot be driven from here";

    PresetRig rig;
    const auto chosen = rig.home.home.getChildFile ("My Presets");
    ASSERT_TRUE (chosen.createDirectory().wasOk());

    rig.editor->handleMainMenuResult (VelkMainMenuHandler::setPresetFolderLocation);
    auto* browser = openFileBrowser();
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), rig.folder.getParentDirectory());
    browser->setRoot (chosen);
    confirmFileBrowser ("Open");

    EXPECT_EQ (rig.p.presetLocationValue.toString(), chosen.getFullPathName());
    EXPECT_EQ (juce::parseXML (rig.home.settingsFile())->getStringAttribute ("presetLocation"), chosen.getFullPathName());
    VelkvornixAudioProcessor later;
    EXPECT_EQ (later.presetLocationValue.toString(), chosen.getFullPathName());

    // another instance picks a folder; choosing this one's own folder again still writes it
    later.presetLocationValue = rig.folder.getFullPathName();
    later.saveSettings (true);
    rig.editor->handleMainMenuResult (VelkMainMenuHandler::setPresetFolderLocation);
    browser = openFileBrowser();
    ASSERT_NE (browser, nullptr);
    browser->setRoot (chosen);
    confirmFileBrowser ("Open");
    EXPECT_EQ (juce::parseXML (rig.home.settingsFile())->getStringAttribute ("presetLocation"), chosen.getFullPathName());
}

TEST (EditorPresets, FolderLinksAndAbout)
{
    PresetRig rig;
    juce::StringArray opened;
    rig.editor->systemOpener = [&] (const juce::String& target) { opened.add (target); return true; };

    for (int id : { VelkMainMenuHandler::openPresetFolder, VelkMainMenuHandler::visitWebsite,
                    VelkMainMenuHandler::goToManualPage, VelkMainMenuHandler::bugReport })
        rig.editor->handleMainMenuResult (id);

    rig.folder.deleteRecursively(); // a missing folder opens nothing
    rig.editor->handleMainMenuResult (VelkMainMenuHandler::openPresetFolder);

    const juce::StringArray expected { rig.folder.getFullPathName(), VelkMainMenuHandler::homePageUrl,
                                       VelkMainMenuHandler::manualPageUrl, VelkMainMenuHandler::contactPageUrl };
    EXPECT_EQ (opened, expected);

    rig.editor->handleMainMenuResult (VelkMainMenuHandler::about);
    ASSERT_NE (openMessageBox(), nullptr);
    EXPECT_EQ (openMessageBox()->getDescription(), VelkMainMenuHandler::getAboutText());
    answerMessageBox ("OK");
}

// The desktop's dialog (here a stand-in zenity that notes how it was started and answers a name):
// on a fresh installation Save as creates the preset folder and starts there with the preset's
// name, not the folder's, and the host's working directory stays where it was.
TEST (EditorPresets, DesktopDialogStartsInThePresetFolderAndLeavesTheWorkingDirectory)
{
    PresetRig rig;
    ASSERT_TRUE (rig.folder.deleteRecursively());
    const auto bin = rig.home.home.getChildFile ("bin");
    const auto log = rig.home.home.getChildFile ("zenity.log");
    ASSERT_TRUE (bin.createDirectory().wasOk());
    const auto fake = bin.getChildFile ("zenity");
    ASSERT_TRUE (fake.replaceWithText ("#!/bin/sh\n{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '"
                                       + log.getFullPathName() + "'\nprintf '%s\\n' \"$(pwd -P)/Fresh\"\n", false, false, "\n"));
    ASSERT_TRUE (fake.setExecutePermission (true));

    const ScopedEnvironment environment { "PATH", "KDE_FULL_SESSION" };
    setenv ("PATH", (bin.getFullPathName() + ":" + juce::String (std::getenv ("PATH"))).toRawUTF8(), 1);
    unsetenv ("KDE_FULL_SESSION");
    const auto workingDirectory = rig.home.home;
    ASSERT_TRUE (workingDirectory.setAsCurrentWorkingDirectory());

    // JUCE decides once per process whether the desktop has a dialog
    if (! juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "this process chose JUCE's own dialog before the stand-in was on PATH";

    rig.editor->handleMainMenuResult (VelkMainMenuHandler::saveAs);
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory().getFullPathName(), workingDirectory.getFullPathName());
    EXPECT_TRUE (rig.folder.isDirectory());

    const auto saved = rig.folder.getChildFile ("Fresh.velkpreset");
    EXPECT_TRUE (velktest::pumpUntil ([&] { return saved.existsAsFile(); }));
    EXPECT_EQ (rig.p.currentPresetFile, saved.getFullPathName());
    EXPECT_EQ (rig.editor->mainPanel->presetNameLabel.getText(), "Fresh");

    juce::StringArray lines;
    lines.addLines (log.loadFileAsString().trimEnd());
    ASSERT_FALSE (lines.isEmpty());
    EXPECT_EQ (lines[0], rig.folder.getFullPathName());
    EXPECT_TRUE (lines.contains ("--save"));
    EXPECT_TRUE (lines.contains ("--filename=Preset.velkpreset")) << lines.joinIntoString (" ");

    // the preset now shows in the menu, and the arrows find it
    EXPECT_EQ (rig.editor->stepPreset (true, saved.getFullPathName(), rig.folder.getFullPathName()), 1);
    ASSERT_EQ (rig.editor->presetFiles, juce::StringArray (saved.getFullPathName()));

    // the folder chooser leaves the working directory too
    rig.editor->handleMainMenuResult (VelkMainMenuHandler::setPresetFolderLocation);
    EXPECT_EQ (juce::File::getCurrentWorkingDirectory().getFullPathName(), workingDirectory.getFullPathName());
    EXPECT_TRUE (velktest::pumpUntil ([&] { return lines.size() < juce::StringArray::fromLines (log.loadFileAsString().trimEnd()).size(); }));

    rig.editor.reset();
}
