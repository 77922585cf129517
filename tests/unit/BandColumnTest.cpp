#include <gtest/gtest.h>
#include <functional>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "editor/slots/VelkVORNIX_EffectSlotTables.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "EditorTestRig.h"
#include "GuiTestHelpers.h"
#include "TestHelpers.h"

namespace
{
    using Editor = VelkvornixAudioProcessorEditor;
    using Column = VelkVORNIX_BandMainAndFxPanel;
    using BandPanel = VelkVORNIX_BandPanel_Main;

    // The editor open at the default size, with its band columns at hand.
    struct EditorRig : velktest::EditorRig
    {
        Column& column (int band) { return *editor->mainPanel->bandContainers[band]; }

        // The editor lays the columns out in the stored orders shortly after opening.
        void waitForOrders()
        {
            velktest::pumpUntil ([this] { return ! editor->isTimerRunning (Editor::slotOrderRefresh); });
        }
    };

    using velktest::plain, velktest::slotOrderValue;

    int storedOrder (VelkvornixAudioProcessor& p, int band)
    {
        return slotOrderValue (p, band).toString().getIntValue();
    }

    int engineOrder (VelkvornixAudioProcessor& p, int band)
    {
        return p.engine->getBand (band).getSlotOrderCode();
    }

    juce::Button& slotButton (Column& column, int slot, const juce::String& id)
    {
        for (auto* b : column.slotPanels[(size_t) slot]->buttons)
            if (b->getComponentID() == id)
                return *b;

        ADD_FAILURE() << "no button " << id;
        return *column.slotPanels[(size_t) slot]->buttons[0];
    }

    // Runs the messages waiting now and those they post in turn (asynchronous clicks, value
    // notices), however slowly the machine runs.
    void settle()
    {
        for (int idle = 0; idle < 3;)
        {
            if (juce::dispatchNextMessageOnSystemQueue (true))
                idle = 0;
            else
            {
                ++idle;
                juce::Thread::sleep (1);
            }
        }
    }

    // A click as the user makes it with the keyboard or an accessibility press.
    void press (juce::Button& b)
    {
        b.triggerClick();
        settle();
    }

    // A left click with the mouse, delivered through the editor's window as the system would.
    void mouseClick (Editor& editor, juce::Component& c)
    {
        ASSERT_TRUE (velktest::clickThroughWindow (editor, c));
        settle();
    }

    void pressMove (Column& column, const juce::String& id)
    {
        const int slot = id.getLastCharacters (1).getIntValue();
        press (slotButton (column, slot, id));
    }

    // The slot numbers from the top of the column down, read from the panels' positions.
    int shownOrder (Column& column)
    {
        std::vector<std::pair<int, int>> tops;
        for (int i = 0; i < 5; ++i)
            tops.emplace_back (column.slotPanels[(size_t) i]->getY(), i + 1);
        std::sort (tops.begin(), tops.end());

        int code = 0;
        for (auto& t : tops)
            code = code * 10 + t.second;
        return code;
    }

    juce::Button& bandSwitch (EditorRig& rig, int band, const char* which)
    {
        const juce::String prefix[] = { "lowband_", "midband_", "highband_" };
        auto& panel = *rig.column (band).bandPanel;
        for (auto* b : panel.buttons)
            if (b->getComponentID() == prefix[band] + which)
                return *b;

        ADD_FAILURE() << "no switch " << which;
        return *panel.buttons[0];
    }

    // Mute and solo of all three bands, low first.
    std::vector<float> muteSolo (VelkvornixAudioProcessor& p)
    {
        std::vector<float> v;
        for (auto* band : { "lowband_", "midband_", "highband_" })
            for (auto* which : { "mute", "solo" })
                v.push_back (plain (p, juce::String (band) + which));
        return v;
    }

    // The core's own path (normalised value), not the host's.
    void setByIndex (VelkvornixAudioProcessor& p, const char* id, float value)
    {
        p.setParameterByIndex (p.parameterIds.indexOf (id), value);
    }
}

TEST (BandPanel, ValueTextsDetentAndDoubleClick)
{
    velktest::ScopedTempHome home;
    VelkvornixAudioProcessor p;
    BandPanel panel (*p.parameterState, nullptr, 1);

    struct Case { int knob; double value; const char* text; };
    const Case cases[] = {
        { 0, 0.6, "+2.40dB" }, { 0, 0.4999, "-0.00dB" }, { 0, 0.5, "0.00dB" }, { 0, 0.75, "+6.00dB" },
        { 3, 1.0, "+12.00dB" }, { 3, 0.0, "-12.00dB" },
        { 1, 0.333, "66%" }, { 1, 0.5, "100%" }, { 1, 1.0, "200%" }, { 1, 0.0, "0%" },
        { 2, 0.25, "Left 50" }, { 2, 0.5, "Center" }, { 2, 0.0, "Left 100" }, { 2, 0.75, "Right 50" }, { 2, 1.0, "Right 100" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (panel.knobs[c.knob]->getTextFromValue (c.value), juce::String (c.text)) << c.knob << " at " << c.value;

    // a centre detent strictly inside the single-precision 0.47 .. 0.53
    struct Snap { double value, snapped; };
    for (const auto& s : { Snap { 0.47, 0.5 }, Snap { 0.52, 0.5 }, Snap { 0.46, 0.46 }, Snap { 0.53, 0.53 }, Snap { 0.54, 0.54 } })
        for (auto* knob : panel.knobs)
            EXPECT_EQ (knob->snapValue (s.value, juce::Slider::absoluteDrag), s.snapped) << knob->getName() << " " << s.value;

    // a double click on any knob brings its parameter back to the centre
    const char* ids[] = { "midband_input", "midband_width", "midband_pan", "midband_output" };
    for (int k = 0; k < 4; ++k)
    {
        auto* knob = panel.knobs[k];
        knob->setValue (0.2, juce::sendNotificationSync);
        ASSERT_FLOAT_EQ (plain (p, ids[k]), 0.2f);

        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        knob->mouseDoubleClick (juce::MouseEvent (source, {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, knob, knob, now, {}, now, 2, false));
        EXPECT_FLOAT_EQ (plain (p, ids[k]), 0.5f) << ids[k];
    }
}

TEST (BandPanel, LayoutAtTheWorkedSize)
{
    velktest::ScopedTempHome home;
    VelkvornixAudioProcessor p;
    BandPanel panel (*p.parameterState, nullptr, 0);
    panel.setSize (271, 135);

    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (panel.knobs[k]->getBounds(), juce::Rectangle<int> (6 + 65 * k, 39, 60, 60)) << k;
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ (panel.buttons[b]->getBounds(), juce::Rectangle<int> (195 + 25 * b, 7, 19, 19)) << b;
    EXPECT_EQ (panel.buttons[3]->getBounds(), juce::Rectangle<int> (133, 7, 49, 19));

    // the meter, laid out upright, shows as a bar below the knobs
    EXPECT_EQ (panel.meter.getBounds(), juce::Rectangle<int> (27, 9, 22, 189));
    const auto shown = panel.meter.getBounds().toFloat().transformedBy (panel.meter.getTransform());
    EXPECT_NEAR (shown.getX(), 38.0f, 0.01f);
    EXPECT_NEAR (shown.getRight(), 227.0f, 0.01f);
    EXPECT_NEAR (shown.getY(), 106.0f, 0.01f);
    EXPECT_NEAR (shown.getBottom(), 128.0f, 0.01f);

    // a click on the meter lands on the panel, whose ID the core's band menu knows
    panel.setVisible (true);
    EXPECT_EQ (panel.getComponentAt (100, 117), &panel);

    // M, S and B report to the editor by their parameter IDs; Limit to nobody
    EXPECT_EQ (panel.buttons[0]->getComponentID(), "lowband_mute");
    EXPECT_EQ (panel.buttons[1]->getComponentID(), "lowband_solo");
    EXPECT_EQ (panel.buttons[2]->getComponentID(), "lowband_bypass");
    EXPECT_TRUE (panel.buttons[3]->getComponentID().isEmpty());
}

TEST (BandColumn, LayoutKeepsTheLastSlotInside)
{
    velktest::ScopedTempHome home;
    VelkvornixAudioProcessor p;
    Column column (*p.parameterState, nullptr, nullptr, 2, p.busyValue);

    column.setSize (271, 641);
    EXPECT_EQ (column.bandPanel->getBounds(), juce::Rectangle<int> (0, 0, 271, 135));
    const int tops[] = { 138, 239, 340, 441, 542 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (column.slotPanels[(size_t) i]->getBounds(), juce::Rectangle<int> (0, tops[i], 271, i < 4 ? 98 : 99)) << i;

    // wide and low: the gaps follow the width and leave the last slot no room
    for (auto size : { juce::Point<int> (1000, 10), juce::Point<int> (400, 40), juce::Point<int> (217, 512), juce::Point<int> (5, 0) })
    {
        column.setSize (size.x, size.y);
        const auto last = column.slotPanels[4]->getBounds();
        EXPECT_LE (last.getY(), size.y) << size.toString();
        EXPECT_EQ (last.getBottom(), juce::jmax (size.y, last.getY())) << size.toString();
    }
}

TEST (BandColumn, MovesReachCoreAndEngine)
{
    EditorRig rig;
    rig.waitForOrders();
    auto& p = rig.p;
    auto& low = rig.column (0);

    struct Case { std::vector<const char*> presses; int code; };
    const Case cases[] = {
        { { "Up2" }, 13245 },
        { { "Down2" }, 12435 },
        { { "Up0" }, 52341 },             // first and last trade places
        { { "Down4" }, 52341 },
        { { "Up2", "Down2" }, 12345 },    // up and down again restores the order
        { { "Down0", "Down0", "Up3" }, 23415 },
    };

    for (const auto& c : cases)
    {
        low.setSlotOrderCode (12345);
        slotOrderValue (p, 0) = 12345;
        p.applyBandSlotOrder (0);

        for (auto* id : c.presses)
            pressMove (low, id);

        EXPECT_EQ (storedOrder (p, 0), c.code) << c.presses[0];
        EXPECT_EQ (engineOrder (p, 0), c.code) << c.presses[0];
        EXPECT_EQ (shownOrder (low), c.code) << c.presses[0];
        EXPECT_EQ (low.orderLabel.getText(), juce::String (c.code));
    }

    // the order 4, 3, 2, 1, 0 sends 54321
    low.slotOrder = { { 4, 3, 2, 0, 1 } };
    pressMove (low, "Down0");
    EXPECT_EQ (storedOrder (p, 0), 54321);
    EXPECT_EQ (engineOrder (p, 0), 54321);

    // the other bands are left alone
    EXPECT_EQ (storedOrder (p, 1), 12345);
    EXPECT_EQ (engineOrder (p, 2), 12345);
}

TEST (BandColumn, AMoveIsReportedEvenWhenItsCodeIsTheLabelsText)
{
    EditorRig rig;
    rig.waitForOrders();
    auto& p = rig.p;
    auto& low = rig.column (0);

    // a stored 21345 arrives while the label still reads the 12345 it started with
    slotOrderValue (p, 0) = 21345;
    p.engine->setBandSlotOrder (0, 21345);
    low.setSlotOrderCode (21345);
    ASSERT_EQ (low.orderLabel.getText(), "12345");

    pressMove (low, "Down1");
    EXPECT_EQ (storedOrder (p, 0), 12345);
    EXPECT_EQ (engineOrder (p, 0), 12345);
    EXPECT_EQ (shownOrder (low), 12345);
}

TEST (BandColumn, StoredOrdersAreShownAndBadOnesBecome12345)
{
    // a stored order at the default size: slot 2 on top
    {
        EditorRig rig;
        rig.p.lowBandSlotOrder = 21345;
        rig.waitForOrders();
        auto& low = rig.column (0);
        EXPECT_EQ (low.slotPanels[1]->getY(), 110);
        EXPECT_EQ (low.slotPanels[0]->getY(), 191);
        EXPECT_EQ (low.slotPanels[1]->getComponentID(), "lowband_slot2");
        velktest::saveScreenshot (velktest::render (low), "band-column-order-21345");
        EXPECT_EQ (engineOrder (rig.p, 0), 21345);
    }

    // codes from a state that are not the slots 1 to 5 each once, read before and while the
    // editor is open: panels, core and engine all end at 12345
    for (bool openFirst : { false, true })
    {
        for (auto* code : { "12344", "0", "67890", "123456", "-12345", "x" })
        {
            SCOPED_TRACE (juce::String (code) + (openFirst ? " while open" : " before opening"));
            velktest::ScopedTempHome home;
            VelkvornixAudioProcessor p;
            std::unique_ptr<Editor> editor;

            if (openFirst)
            {
                editor.reset (dynamic_cast<Editor*> (p.createEditor()));
                // past the first refresh, so what follows must come from the state read itself
                velktest::pumpUntil ([&] { return ! editor->isTimerRunning (Editor::slotOrderRefresh); });
            }

            auto state = p.createStateXml();
            state.setAttribute ("lowband_slotorder", code);
            state.setAttribute ("midband_slotorder", "21345");
            state.setAttribute ("highband_slotorder", code);
            p.setStateFromXml (&state);

            if (! openFirst)
                editor.reset (dynamic_cast<Editor*> (p.createEditor()));

            auto agree = [&] (int band) {
                const int expected = band == 1 ? 21345 : 12345;
                return storedOrder (p, band) == expected && engineOrder (p, band) == expected
                    && shownOrder (*editor->mainPanel->bandContainers[band]) == expected;
            };

            EXPECT_TRUE (velktest::pumpUntil ([&] { return agree (0) && agree (1) && agree (2); }));
        }
    }
}

TEST (BandColumn, NoticesFromTheCore)
{
    EditorRig rig;
    rig.waitForOrders();
    auto& p = rig.p;

    // the band menu's orders are shown and applied, and the notice goes back to empty
    for (int band = 0; band < 3; ++band)
    {
        const char* names[] = { "Low Band", "Mid Band", "High Band" };
        for (int item : { VelkParamBase::bandMenuRandomiseOrder, VelkParamBase::bandMenuResetOrder, VelkParamBase::bandMenuRandomiseOrder })
        {
            p.performContextMenuItem (names[band], item);
            settle();
            EXPECT_EQ (shownOrder (rig.column (band)), storedOrder (p, band)) << band;
            EXPECT_EQ (engineOrder (p, band), storedOrder (p, band)) << band;
            EXPECT_TRUE (rig.editor->bandOrderNotice[band].toString().isEmpty());
        }
    }

    // "Initialize" of one slot: its knobs and buttons go to its effect's defaults
    auto& slot5 = *rig.column (2).slotPanels[4];
    constexpr int chorus = 5;
    setByIndex (p, "highband_fxslot5", chorus / 28.0f);
    settle();
    ASSERT_EQ (slot5.effectType, chorus);

    const float knobDefault = velkslots::effectDefaults[chorus][0];
    const float moved = knobDefault < 0.5f ? 0.9f : 0.1f;

    struct Case { const char* notice; bool resets; };
    const Case cases[] = {
        { "highband_slot5_0", false },   // value "0"
        { "highband_Slot5_1", false },   // the key is case-sensitive
        { "master_fxslot_1", false },
        { "lowband_slot5_1", false },    // another band's slot 5
        { "highband_slot5_1", true },
    };

    for (const auto& c : cases)
    {
        setByIndex (p, "highband_fx5knob1", moved);
        p.slotNotice = juce::String (c.notice);
        settle();
        EXPECT_FLOAT_EQ (plain (p, "highband_fx5knob1"), c.resets ? knobDefault : moved) << c.notice;
        EXPECT_TRUE (p.slotNotice.toString().isEmpty()) << c.notice;
    }
}

TEST (BandColumn, MuteAndSoloRulesFollowClicksOnly)
{
    EditorRig rig;
    rig.waitForOrders();
    auto& p = rig.p;
    //                              low m,s  mid m,s  high m,s
    using V = std::vector<float>;

    // by mouse
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    mouseClick (*rig.editor, bandSwitch (rig, 1, "solo"));
    EXPECT_EQ (muteSolo (p), (V { 1, 0, 0, 1, 1, 0 }));

    // by keyboard from here on
    press (bandSwitch (rig, 1, "solo"));
    EXPECT_EQ (muteSolo (p), (V { 0, 0, 0, 0, 0, 0 }));

    // soloing low releases a soloed mid; muting the soloed low clears its solo only
    press (bandSwitch (rig, 1, "solo"));
    press (bandSwitch (rig, 0, "solo"));
    EXPECT_EQ (muteSolo (p), (V { 0, 1, 1, 0, 1, 0 }));
    press (bandSwitch (rig, 0, "mute"));
    EXPECT_EQ (muteSolo (p), (V { 1, 0, 1, 0, 1, 0 }));

    // unmuting changes no solo; B changes only the bypass
    press (bandSwitch (rig, 0, "mute"));
    press (bandSwitch (rig, 2, "bypass"));
    EXPECT_EQ (muteSolo (p), (V { 0, 0, 1, 0, 1, 0 }));
    EXPECT_EQ (plain (p, "highband_bypass"), 1.0f);

    // The accessibility "toggle" action that screen readers use on toggles is the user's own
    // click too: soloing high mutes the others, releasing it unmutes them.
    auto toggle = [] (juce::Button& b)
    {
        auto* handler = b.getAccessibilityHandler();
        ASSERT_NE (handler, nullptr);
        EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::toggle));
        settle();
    };
    press (bandSwitch (rig, 2, "bypass"));
    toggle (bandSwitch (rig, 2, "solo"));
    EXPECT_EQ (muteSolo (p), (V { 1, 0, 1, 0, 0, 1 }));
    EXPECT_TRUE (bandSwitch (rig, 2, "solo").getAccessibilityHandler()->getCurrentState().isChecked());
    toggle (bandSwitch (rig, 2, "solo"));
    EXPECT_EQ (muteSolo (p), (V { 0, 0, 0, 0, 0, 0 }));
    toggle (bandSwitch (rig, 0, "solo"));
    toggle (bandSwitch (rig, 0, "mute"));
    EXPECT_EQ (muteSolo (p), (V { 1, 0, 1, 0, 1, 0 }));

    // A switch that its parameter moves sets off no rule: automation, a change the program
    // makes, and undo each change only their own parameter.
    for (auto* id : { "lowband_mute", "lowband_solo", "midband_mute", "midband_solo", "highband_mute", "highband_solo" })
        setByIndex (p, id, 0.0f);

    auto automate = [&p] (const char* id, float v) { p.parameterState->getParameter (id)->setValueNotifyingHost (v); };
    auto program = [&p] (const char* id, float v) { setByIndex (p, id, v); };
    auto undo = [&p] (const char*, float) { ASSERT_TRUE (p.undoManager->undo()); };

    struct Step { std::function<void (const char*, float)> change; const char* id; float value; V expected; };
    const Step steps[] = {
        { automate, "midband_solo", 1, { 0, 0, 0, 1, 0, 0 } },
        { automate, "midband_mute", 1, { 0, 0, 1, 1, 0, 0 } },
        { program, "lowband_mute", 1, { 1, 0, 1, 1, 0, 0 } },
        { program, "highband_mute", 1, { 1, 0, 1, 1, 1, 0 } },
        { program, "midband_solo", 0, { 1, 0, 1, 0, 1, 0 } },
        { undo, "", 0, { 1, 0, 1, 1, 1, 0 } },
    };

    for (const auto& step : steps)
    {
        // each step its own undo transaction
        p.parameterState->copyState();
        p.undoManager->beginNewTransaction();
        step.change (step.id, step.value);
        settle();
        EXPECT_EQ (muteSolo (p), step.expected) << step.id;
    }
}

TEST (BandColumn, MetersFollowTheEngine)
{
    EditorRig rig;
    auto& levels = rig.p.engine->meterLevels;
    for (auto& l : levels)
        l.store (0.0f);
    levels[VelkVORNIX_EngineMain::lowLeft].store (1.0f);
    levels[VelkVORNIX_EngineMain::midRight].store (2.0f);
    levels[VelkVORNIX_EngineMain::highLeft].store (0.1f);

    auto& low = rig.column (0).bandPanel->meter;
    auto& mid = rig.column (1).bandPanel->meter;
    auto& high = rig.column (2).bandPanel->meter;

    EXPECT_TRUE (velktest::pumpUntil ([&] {
        return low.leftMeter.getLitSegments() == 14 && mid.rightMeter.getLitSegments() == 16
            && high.leftMeter.getLitSegments() == 7;
    }));
    velktest::saveScreenshot (velktest::render (rig.column (0)), "band-column-meter-lit");
    EXPECT_EQ (low.rightMeter.getLitSegments(), 0);
    EXPECT_EQ (mid.leftMeter.getLitSegments(), 0);
    EXPECT_EQ (high.rightMeter.getLitSegments(), 0);
}

TEST (BandColumn, EditorPixelsWithEmptySlots)
{
    EditorRig rig;
    rig.waitForOrders();
    ASSERT_EQ (rig.editor->getWidth(), 943);
    ASSERT_EQ (rig.editor->getHeight(), 589);

    const auto image = velktest::render (*rig.editor);
    velktest::saveScreenshot (image, "band-columns-943x589");

    velktest::expectPixels (image, {
        { 19, 213, 0xff323232, "slot body" },
        { 114, 160, 0xff212121, "slot strip" },
        { 18, 156, 0xff787878, "badge" },
        { 100, 142, 0xffffffff, "gap above the first slot" },
        { 100, 222, 0xffffffff, "gap between slots" },
        { 200, 36, 0xff1d1d1d, "band caption strip" },
        { 100, 62, 0xff3f3f3f, "band panel" },
    });

    // each band's caption is drawn in its strip
    for (int band = 0; band < 3; ++band)
    {
        auto& panel = *rig.column (band).bandPanel;
        const auto area = rig.editor->getLocalArea (&panel, juce::Rectangle<int> (0, 0, panel.getWidth() * 2 / 5, 26));
        EXPECT_TRUE (velktest::containsColour (image, area, 0xffcfcfcf)) << band;
    }
}
