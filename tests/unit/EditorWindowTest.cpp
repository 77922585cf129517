#include <gtest/gtest.h>
#include <utility>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "EditorTestRig.h"
#include "GuiTestHelpers.h"
#include "MenuTestHelpers.h"
#include "TestHelpers.h"

namespace
{
    using Editor = VelkvornixAudioProcessorEditor;

    void writeSettings (const velktest::ScopedTempHome& home, int width, int height)
    {
        auto file = home.settingsFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VELKVORNIX presetLocation=\"\" window_width=\""
                              + juce::String (width) + "\" window_height=\"" + juce::String (height) + "\"/>\n");
    }

    std::unique_ptr<Editor> openEditor (VelkvornixAudioProcessor& p)
    {
        std::unique_ptr<Editor> editor (dynamic_cast<Editor*> (p.createEditor()));
        EXPECT_NE (editor, nullptr);
        return editor;
    }

    // A mouse click at a point of the editor, delivered through its window as the system would.
    void click (Editor& editor, juce::Point<int> at, juce::ModifierKeys::Flags button, int keys = 0)
    {
        auto* peer = editor.getPeer();
        ASSERT_NE (peer, nullptr);

        const auto time = juce::Time::currentTimeMillis();
        const auto pos = at.toFloat();
        const auto source = juce::MouseInputSource::InputSourceType::mouse;
        peer->handleMouseEvent (source, pos, juce::ModifierKeys (keys | button), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
        peer->handleMouseEvent (source, pos, juce::ModifierKeys (keys), juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time + 10);
    }

    juce::Point<int> centreOf (Editor& editor, juce::Component& c)
    {
        return editor.getLocalArea (&c, c.getLocalBounds()).getCentre();
    }

    void leftClickOn (Editor& editor, juce::Component& c)
    {
        click (editor, centreOf (editor, c), juce::ModifierKeys::leftButtonModifier);
    }

    using velktest::EditorRig;

    float snapshotValue (VelkvornixAudioProcessor& p, const char* snapshot, const char* id)
    {
        return (float) p.snapshotTree.getChildWithName (snapshot).getProperty (id);
    }

    using velktest::plain;

    using velktest::findOpenMenuWindow;
    using velktest::CountingPanel;
}

// The stored width decides, within the limits, and the height follows from the fixed aspect
// unless the stored one fits it; the settings file is then left with the size the window opened at,
// so the next instance opens alike, and Reset Window Size gives the default size from any of them.
TEST (EditorWindow, OpensAtTheStoredSizeKeptWithinTheLimits)
{
    struct Case { int storedWidth, storedHeight, width, height; };
    const Case cases[] = {
        { 0, 0, 943, 589 },           // no settings file
        { 1179, 737, 1179, 737 },
        { 1000, 626, 1000, 626 },     // a pixel off the aspect, as a host may round it
        { 1400, 10, 1400, 875 },      // a height that does not fit the width
        { 1400, 5000, 1400, 875 },
        { 20000, 20000, 9432, 5896 },
        { 100, 0, 471, 294 },
    };

    const auto storedSize = [] (const velktest::ScopedTempHome& home)
    {
        auto xml = juce::parseXML (home.settingsFile());
        return xml != nullptr ? std::make_pair (xml->getIntAttribute ("window_width"), xml->getIntAttribute ("window_height"))
                              : std::make_pair (0, 0);
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.storedWidth) + "x" + juce::String (c.storedHeight));
        velktest::ScopedTempHome home;
        if (c.storedWidth > 0)
            writeSettings (home, c.storedWidth, c.storedHeight);

        {
            VelkvornixAudioProcessor p;
            openEditor (p).reset(); // closing saves at once what would be saved a moment later
            EXPECT_EQ (storedSize (home), std::make_pair (c.width, c.height));
        }

        VelkvornixAudioProcessor p;
        auto editor = openEditor (p);

        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (editor->mainPanel->getBounds(), editor->getLocalBounds());

        auto* constrainer = editor->getConstrainer();
        ASSERT_NE (constrainer, nullptr);
        EXPECT_EQ (constrainer->getMinimumWidth(), 471);
        EXPECT_EQ (constrainer->getMinimumHeight(), 294);
        EXPECT_EQ (constrainer->getMaximumWidth(), 9432);
        EXPECT_EQ (constrainer->getMaximumHeight(), 5896);
        EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.5997285842895508);
        EXPECT_TRUE (editor->isResizable());

        editor->handleMainMenuResult (VelkMainMenuHandler::resetWindowSize);
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (943, 589));
        editor.reset();
        EXPECT_EQ (storedSize (home), std::make_pair (943, 589));
    }
}

TEST (EditorWindow, SavesTheSizeOnceAfterResizingStopsAndOnlyForANewWidth)
{
    EditorRig rig;
    auto& p = rig.p;
    auto& editor = rig.editor;
    const auto settings = rig.home.settingsFile();
    auto storedWidth = [&] { return juce::parseXML (settings)->getIntAttribute ("window_width"); };

    // The save waits for 300 ms without a new size; each wait below lasts until its timer has run.
    const auto saveTimerRan = [&] { return ! editor->isTimerRunning (Editor::windowSizeSave); };

    // opening at the stored size writes nothing (a save would bring the deleted file back)
    settings.deleteFile();
    ASSERT_TRUE (velktest::pumpUntil (saveTimerRan));
    EXPECT_FALSE (settings.exists());
    EXPECT_EQ (p.windowWidth, 943);
    writeSettings (rig.home, 943, 589);

    // a drag: nothing is written while sizes keep coming, then the last size once
    editor->setSize (1000, 625);
    EXPECT_EQ (editor->getTimerInterval (Editor::windowSizeSave), 300);
    const auto firstSize = juce::Time::getMillisecondCounter();
    velktest::pumpMessages (100);
    const bool nextSizeWithinTheDelay = juce::Time::getMillisecondCounter() - firstSize < 250;
    editor->setSize (1100, 688);
    // a busy machine may have paused for longer, and then saving the first size was right
    if (nextSizeWithinTheDelay)
        EXPECT_EQ (storedWidth(), 943) << "saved while sizes kept coming";
    ASSERT_TRUE (velktest::pumpUntil ([&] { return storedWidth() == 1100; }));
    EXPECT_EQ (juce::parseXML (settings)->getIntAttribute ("window_height"), 688);
    EXPECT_EQ (p.windowWidth, 1100);
    EXPECT_EQ (p.windowHeight, 688);

    // once
    EXPECT_TRUE (saveTimerRan());
    settings.deleteFile();
    velktest::pumpMessages (400);
    EXPECT_FALSE (settings.exists());

    // the same width with another height is not saved
    editor->setSize (1100, 700);
    ASSERT_TRUE (velktest::pumpUntil (saveTimerRan));
    EXPECT_FALSE (settings.exists());
    EXPECT_EQ (p.windowHeight, 688);
}

TEST (EditorWindow, ASizeSetJustBeforeClosingIsKept)
{
    EditorRig rig;
    auto& p = rig.p;
    const auto settings = rig.home.settingsFile();

    // the host resizes, or the user drags, and the window closes within the saving delay
    rig.editor->setSize (1179, 737);
    velktest::pumpMessages (20);
    rig.editor.reset();

    EXPECT_EQ (p.windowWidth, 1179);
    EXPECT_EQ (p.windowHeight, 737);
    EXPECT_EQ (juce::parseXML (settings)->getIntAttribute ("window_width"), 1179);

    auto reopened = openEditor (p);
    EXPECT_EQ (reopened->getWidth(), 1179);
    EXPECT_EQ (reopened->getHeight(), 737);

    // closing with nothing pending writes nothing
    velktest::pumpMessages (400);
    settings.deleteFile();
    reopened.reset();
    EXPECT_FALSE (settings.exists());
}

// A host may size the window off the aspect and past the limits without asking the constrainer.
// The main panel then keeps the aspect: the largest size of it within the limits that fits, at the
// top left, the rest the editor's white; and that size is the one saved. Reset Window Size from
// there fills the window again.
TEST (EditorWindow, AWindowOffTheAspectKeepsThePanelAndTheSavedSizeAtTheAspect)
{
    struct Case { int width, height; juce::Rectangle<int> panel; };
    const Case cases[] = {
        { 1600, 1100, { 1600, 1000 } },   // taller
        { 1600, 900, { 1439, 900 } },     // wider: 1440 would be 900.2, rounded 900, but 1439 is 899.5
        { 500, 2000, { 500, 313 } },
        { 20000, 20000, { 9432, 5896 } }, // beyond the limits
        { 9440, 5900, { 9432, 5896 } },   // the aspect, beyond the limits
        { 300, 200, { 471, 294 } },       // below them
        { 0, 0, { 471, 294 } },
        { 1000, 626, { 1000, 626 } },     // a pixel off the aspect: the window, as before
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        EditorRig rig;
        auto& editor = rig.editor;

        editor->setSize (c.width, c.height);
        EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (c.width, c.height));
        EXPECT_EQ (editor->mainPanel->getBounds(), c.panel);

        // beside and below the panel, the editor's white; the panel's frame just inside
        if (c.width <= 2000 && c.height <= 2000)
        {
            const auto image = velktest::render (*editor);
            const auto panel = c.panel.getIntersection (editor->getLocalBounds());
            const int frameInset = juce::roundToInt (0.0068f * (float) panel.getWidth());
            const int x = juce::roundToInt (0.9f * (float) panel.getWidth()), midY = panel.getCentreY();
            if (panel.getRight() < c.width)
                velktest::expectPixels (image, { { panel.getRight() - frameInset, midY, 0xff121212, "frame, right" },
                                                 { panel.getRight(), midY, 0xffffffff, "beside the panel" },
                                                 { c.width - 1, midY, 0xffffffff, "the window's right edge" } });
            if (panel.getBottom() < c.height)
                velktest::expectPixels (image, { { x, panel.getBottom() - frameInset, 0xff121212, "frame, bottom" },
                                                 { x, panel.getBottom(), 0xffffffff, "below the panel" },
                                                 { x, c.height - 1, 0xffffffff, "the window's bottom edge" } });
        }

        // closing saves at once what would be saved a moment later
        auto* p = &rig.p;
        editor.reset();
        EXPECT_EQ (p->windowWidth, c.panel.getWidth());
        EXPECT_EQ (p->windowHeight, c.panel.getHeight());
        auto xml = juce::parseXML (rig.home.settingsFile());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getIntAttribute ("window_width"), c.panel.getWidth());
        EXPECT_EQ (xml->getIntAttribute ("window_height"), c.panel.getHeight());
    }

    EditorRig rig;
    rig.editor->setSize (1600, 1100);
    rig.editor->handleMainMenuResult (VelkMainMenuHandler::resetWindowSize);
    EXPECT_EQ (rig.editor->mainPanel->getBounds(), juce::Rectangle<int> (943, 589));
    EXPECT_EQ (rig.editor->getLocalBounds(), juce::Rectangle<int> (943, 589));
}

TEST (EditorWindow, CompareSwitchesSnapshotsUnlessAStateIsLoading)
{
    EditorRig rig (true);
    auto& p = rig.p;
    auto& editor = rig.editor;
    auto& panel = *editor->mainPanel;

    p.setParameterByIndex (0, 0.8f); // lowband_input, live in A
    EXPECT_EQ (panel.copyButton.getButtonText(), "A > B");

    // on: B (the defaults) is applied
    leftClickOn (*editor, panel.compareButton);
    EXPECT_TRUE (panel.compareButton.getToggleState());
    EXPECT_EQ (p.compareIndex.toString().getIntValue(), 1);
    EXPECT_NEAR (plain (p, "lowband_input"), 0.5f, 1e-6f);
    EXPECT_EQ (panel.copyButton.getButtonText(), "B > A");
    EXPECT_TRUE (p.isTimerRunning (VelkvornixAudioProcessor::timerResendSlotParameters));
    EXPECT_TRUE (editor->isTimerRunning (Editor::slotOrderRefresh));

    // off: A comes back
    leftClickOn (*editor, panel.compareButton);
    EXPECT_FALSE (panel.compareButton.getToggleState());
    EXPECT_EQ (p.compareIndex.toString().getIntValue(), 0);
    EXPECT_NEAR (plain (p, "lowband_input"), 0.8f, 1e-6f);
    EXPECT_EQ (panel.copyButton.getButtonText(), "A > B");

    // while a state loads: nothing switches, and the button still shows the active snapshot
    ASSERT_TRUE (velktest::pumpUntil ([&] { return ! p.isTimerRunning (VelkvornixAudioProcessor::timerResendSlotParameters)
                                                   && ! editor->isTimerRunning (Editor::slotOrderRefresh); }));
    p.stateLoading = true;
    leftClickOn (*editor, panel.compareButton);
    velktest::pumpMessages (20);
    EXPECT_FALSE (panel.compareButton.getToggleState());
    EXPECT_EQ (p.compareIndex.toString().getIntValue(), 0);
    EXPECT_NEAR (plain (p, "lowband_input"), 0.8f, 1e-6f);
    EXPECT_EQ (panel.copyButton.getButtonText(), "A > B");
    EXPECT_FALSE (p.isTimerRunning (VelkvornixAudioProcessor::timerResendSlotParameters));
    EXPECT_FALSE (editor->isTimerRunning (Editor::slotOrderRefresh));

    // ... so the next switch stores A's values into A, not into B
    p.stateLoading = false;
    leftClickOn (*editor, panel.compareButton);
    EXPECT_NEAR (plain (p, "lowband_input"), 0.5f, 1e-6f);
    EXPECT_NEAR (snapshotValue (p, "snap_a", "lowband_input"), 0.8f, 1e-6f);
}

TEST (EditorWindow, UndoRedoAndSnapshotCopyButtons)
{
    EditorRig rig (true);
    auto& p = rig.p;
    auto& editor = rig.editor;
    auto& panel = *editor->mainPanel;

    // nothing to undo or redo
    leftClickOn (*editor, panel.undoButton);
    leftClickOn (*editor, panel.redoButton);
    EXPECT_NEAR (plain (p, "lowband_input"), 0.5f, 1e-6f);

    p.undoManager->beginNewTransaction();
    p.setParameterByIndex (0, 0.8f);
    p.undoManager->beginNewTransaction();

    leftClickOn (*editor, panel.undoButton);
    EXPECT_NEAR (plain (p, "lowband_input"), 0.5f, 1e-6f);
    leftClickOn (*editor, panel.redoButton);
    EXPECT_NEAR (plain (p, "lowband_input"), 0.8f, 1e-6f);

    // "A > B": the live values go into both snapshots
    leftClickOn (*editor, panel.copyButton);
    EXPECT_NEAR (snapshotValue (p, "snap_b", "lowband_input"), 0.8f, 1e-6f);
}

TEST (EditorWindow, PopupMenuClicksInThePanelTreeGoToTheContextMenus)
{
    // The test display reports no mouse button held, so the core hands a right-click on a slot
    // panel back to the panel's own mouseDown (a click that reached the core counts twice); a
    // held ctrl key it does see, and opens the slot menu.
    EditorRig rig (true);
    auto& editor = rig.editor;

    CountingPanel slot;
    slot.setComponentID ("lowband_slot1");
    editor->mainPanel->bandContainers[0]->addAndMakeVisible (slot);
    slot.setBounds (10, 300, 100, 60);
    const auto at = centreOf (*editor, slot);

    struct Case { const char* name; juce::ModifierKeys::Flags button; int keys; int mouseDowns; bool menu; };
    const Case cases[] = {
        { "right", juce::ModifierKeys::rightButtonModifier, 0, 2, false },
        { "ctrl+left", juce::ModifierKeys::leftButtonModifier, juce::ModifierKeys::ctrlModifier, 1, true },
        { "left", juce::ModifierKeys::leftButtonModifier, 0, 1, false },
    };

    const auto keysBefore = juce::ModifierKeys::currentModifiers;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        slot.mouseDowns = 0;

        // the window system keeps the keys held; the mouse event carries only the buttons
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys (c.keys);
        click (*editor, at, c.button, c.keys);
        juce::ModifierKeys::currentModifiers = keysBefore;

        EXPECT_EQ (slot.mouseDowns, c.mouseDowns);
        EXPECT_EQ (findOpenMenuWindow() != nullptr, c.menu);
        juce::PopupMenu::dismissAllActiveMenus();
        velktest::pumpUntil ([] { return findOpenMenuWindow() == nullptr; });
    }
}

TEST (EditorWindow, ClosingWithAContextMenuOpen)
{
    EditorRig rig (true);
    auto& p = rig.p;
    auto& editor = rig.editor;

    juce::Component slot;
    slot.setComponentID ("midband_slot2");
    editor->mainPanel->bandContainers[1]->addAndMakeVisible (slot);
    p.showContextMenuFor (slot, editor->getLocalBounds());
    ASSERT_NE (findOpenMenuWindow(), nullptr);

    editor.reset();
    velktest::pumpMessages (50);
    EXPECT_EQ (findOpenMenuWindow(), nullptr);
    EXPECT_EQ (p.copySourceSlot, juce::String());
}

TEST (EditorWindow, OpenEditorsShareTheMainLookUntilTheLastCloses)
{
    velktest::ScopedTempHome home;
    VelkvornixAudioProcessor p1, p2;
    auto isOurs = [] { return dynamic_cast<VelkVORNIX_CLAF_Main*> (&juce::LookAndFeel::getDefaultLookAndFeel()) != nullptr; };
    // JUCE caches typefaces by name: a font asked for before the look came must not keep its old face
    auto gloriaIsEmbedded = [] { return juce::Font ("Gloria", 20.0f, juce::Font::plain).getTypefacePtr()->getName() == "Gloria Hallelujah"; };
    ASSERT_FALSE (isOurs());
    ASSERT_FALSE (gloriaIsEmbedded());

    for (int closedFirst = 0; closedFirst < 2; ++closedFirst)
    {
        SCOPED_TRACE (closedFirst);
        std::unique_ptr<Editor> editors[] = { openEditor (p1), openEditor (p2) };
        EXPECT_TRUE (isOurs());
        EXPECT_TRUE (gloriaIsEmbedded());

        editors[closedFirst].reset();
        auto& open = *editors[1 - closedFirst];
        EXPECT_TRUE (isOurs());
        EXPECT_EQ (&open.mainPanel->getLookAndFeel(), &open.mainLook.get());
        EXPECT_EQ (open.tooltipWindow.getLookAndFeel().findColour (juce::TooltipWindow::textColourId), juce::Colour (0xffdddddd));
        velktest::render (open); // still drawable

        EXPECT_TRUE (gloriaIsEmbedded());

        editors[1 - closedFirst].reset();
        EXPECT_FALSE (isOurs());
        EXPECT_FALSE (gloriaIsEmbedded());
    }
}

TEST (EditorWindow, OrderLabelOfABandStoresAndAppliesItsSlotOrder)
{
    EditorRig rig;
    auto& p = rig.p;
    auto& editor = rig.editor;

    struct Case { const char* id; int band; };
    const Case cases[] = { { "lowband", 0 }, { "midband", 1 }, { "highband", 2 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        juce::Label label;
        label.setComponentID (c.id);
        label.addListener (editor.get());
        label.setText ("13245", juce::sendNotificationSync);

        EXPECT_EQ ((int) velktest::slotOrderValue (p, c.band).getValue(), 13245);
        EXPECT_EQ (p.engine->getBand (c.band).getSlotOrderCode(), 13245);
    }

    // another label changes no order
    juce::Label other;
    other.setComponentID ("lowband_x");
    other.addListener (editor.get());
    other.setText ("54321", juce::sendNotificationSync);
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 13245);
}

TEST (EditorMainPanel, LaysOutPanelsAndTopBarAsFractionsOfItsSize)
{
    EditorRig rig;
    auto& editor = rig.editor;
    auto& m = *editor->mainPanel;
    using R = juce::Rectangle<int>;

    struct Case
    {
        int width, height;
        R bands[3], inOut, masterFx, crossover, eq, compare, copy, version, menu, preset, left, right, undo, redo;
    };

    const Case cases[] = {
        { 943, 589,
          { { 14, 33, 217, 512 }, { 234, 33, 217, 512 }, { 454, 33, 217, 512 } },
          { 674, 33, 254, 187 }, { 674, 223, 254, 157 }, { 14, 548, 657, 38 }, { 674, 383, 254, 162 },
          { 113, 9, 42, 16 }, { 164, 9, 42, 16 }, { 240, 9, 71, 16 }, { 391, 9, 66, 16 }, { 464, 9, 222, 16 },
          { 691, 9, 20, 16 }, { 716, 9, 20, 16 }, { 764, 9, 33, 16 }, { 801, 9, 33, 16 } },
        { 1179, 737,
          { { 17, 41, 271, 642 }, { 292, 41, 271, 642 }, { 567, 41, 271, 642 } },
          { 842, 41, 319, 234 }, { 842, 279, 319, 197 }, { 17, 687, 821, 46 }, { 842, 480, 319, 203 },
          { 141, 11, 53, 19 }, { 206, 11, 53, 19 }, { 301, 11, 88, 19 }, { 488, 11, 83, 19 }, { 579, 11, 277, 19 },
          { 862, 11, 25, 19 }, { 893, 11, 25, 19 }, { 953, 11, 41, 19 }, { 999, 11, 41, 19 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        editor->setSize (c.width, c.height);

        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (m.bandContainers[b]->getBounds(), c.bands[b]) << b;

        EXPECT_EQ (m.inOutPanel->getBounds(), c.inOut);
        EXPECT_EQ (m.masterFxPanel->getBounds(), c.masterFx);
        EXPECT_EQ (m.crossoverPanel->getBounds(), c.crossover);
        EXPECT_EQ (m.eqPanel->getBounds(), c.eq);
        EXPECT_EQ (m.compareButton.getBounds(), c.compare);
        EXPECT_EQ (m.copyButton.getBounds(), c.copy);
        EXPECT_EQ (m.versionButton.getBounds(), c.version);
        EXPECT_EQ (m.menuButton.getBounds(), c.menu);
        EXPECT_EQ (m.presetButton.getBounds(), c.preset);
        EXPECT_EQ (m.presetNameLabel.getBounds(), c.preset);
        EXPECT_EQ (m.presetLeftButton.getBounds(), c.left);
        EXPECT_EQ (m.presetRightButton.getBounds(), c.right);
        EXPECT_EQ (m.undoButton.getBounds(), c.undo);
        EXPECT_EQ (m.redoButton.getBounds(), c.redo);
    }

    // undo and redo widths are truncated: 0.035 x 1110 = 38.85
    editor->setSize (1110, 694);
    EXPECT_EQ (m.undoButton.getWidth(), 38);
    EXPECT_EQ (m.redoButton.getWidth(), 38);
}

TEST (EditorMainPanel, TopBarControlsAndTheirLinksToTheCore)
{
    velktest::ScopedTempHome home;
    VelkvornixAudioProcessor p;
    p.presetNameValue = juce::String ("First");
    p.compareIndex = 1; // opened while B is active
    auto editor = openEditor (p);
    auto& m = *editor->mainPanel;

    struct Case { juce::TextButton& button; const char* id; const char* text; };
    const Case cases[] = {
        { m.menuButton, "menu", "Menu" },
        { m.presetButton, "preset", "" },
        { m.presetLeftButton, "preset_left", "<" },
        { m.presetRightButton, "preset_right", ">" },
        { m.undoButton, "undo", "Undo" },
        { m.redoButton, "redo", "Redo" },
        { m.compareButton, "comparebutton", "" },
        { m.copyButton, "snapshot_copypaste", "B > A" },
        { m.versionButton, "", "ver 1.1.8" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        EXPECT_EQ (c.button.getComponentID(), c.id);
        EXPECT_EQ (c.button.getButtonText(), c.text);
    }

    EXPECT_TRUE (m.compareButton.getToggleState());
    EXPECT_TRUE (m.compareButton.getClickingTogglesState());
    EXPECT_EQ (m.compareButton.getName(), "Compare Button");

    // the preset name and the version take no clicks: the name lets them through to the preset button
    EXPECT_EQ (m.getComponentAt (m.presetNameLabel.getBounds().getCentre()), &m.presetButton);
    EXPECT_EQ (m.getComponentAt (m.versionButton.getBounds().getCentre()), &m);

    // the label and the switch follow the core's values
    EXPECT_EQ (m.presetNameLabel.getText(), "First");
    p.presetNameValue = juce::String ("Second");
    p.compareIndex = 0;
    EXPECT_TRUE (velktest::pumpUntil ([&] { return m.presetNameLabel.getText() == "Second"; }));
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! m.compareButton.getToggleState(); }));

    // so does the copy button's direction, here after a host state with B active
    EXPECT_TRUE (velktest::pumpUntil ([&] { return m.copyButton.getButtonText() == "A > B"; }));
    auto state = p.createStateXml();
    state.setAttribute ("snapshot_index", 1);
    p.setStateFromXml (&state);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return m.copyButton.getButtonText() == "B > A"; }));
    EXPECT_TRUE (m.compareButton.getToggleState());
}

TEST (EditorMainPanel, PaintsStripFrameAndGapsAtTheDefaultSize)
{
    EditorRig rig;
    auto& editor = rig.editor;
    ASSERT_EQ (editor->getWidth(), 943);

    const auto image = velktest::render (*editor);
    velktest::saveScreenshot (image, "editor-943x589");

    velktest::expectPixels (image, {
        { 300, 29, 0xff121212, "top strip" },
        { 300, 1, 0xffffffff, "above the strip" },
        { 7, 300, 0xff121212, "frame, left" },
        { 935, 300, 0xff121212, "frame, right" },
        { 8, 580, 0xff121212, "frame, bottom-left corner" },
        { 924, 584, 0xffffffff, "cut bottom-right corner" },
        { 232, 300, 0xffffffff, "gap between bands" },
        { 114, 10, 0xffdddddd, "compare: A active" },
        { 153, 10, 0xff323232, "compare: B inactive" },
    });

    // the logos in their rectangles
    EXPECT_TRUE (velktest::containsColour (image, { 19, 9, 61, 16 }, 0xffdddddd));
    EXPECT_TRUE (velktest::containsColour (image, { 864, 9, 61, 16 }, 0xffdddddd));
}
