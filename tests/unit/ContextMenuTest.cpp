/*
 * Tests the processor's right-click menus for effect slots and band headers: which items each
 * component id gets, what choosing an item writes to parameters, snapshots and notice values, copy
 * and paste between band and master slots, slot-order reset and shuffle, undo, and the menu as
 * actually shown on screen. Helpers read every parameter's plain value into a vector in
 * parameterIds order, so a test can take one before an action and one after and list exactly which
 * rows changed. Each test builds its own processor. The paste tests pump the message loop so the
 * paste timer can lower the busy flag.
 */
#include <gtest/gtest.h>
#include <set>
#include "core/VelkvornixAudioProcessor.h"
#include "EditorTestRig.h"
#include "MenuTestHelpers.h"
#include "TestHelpers.h"

namespace
{
    using Processor = VelkvornixAudioProcessor;

    // One line per item: "id:text", "-" for a separator, "sub:text" for a sub-menu; flags appended.
    std::vector<std::string> describe (const juce::PopupMenu& menu)
    {
        std::vector<std::string> lines;
        // The iterator walks only the top level of the menu. A sub-menu shows up as a single
        // "sub:" line, and its items need a describe call of their own.
        juce::PopupMenu::MenuItemIterator it (menu);

        while (it.next())
        {
            const auto& item = it.getItem();
            juce::String line;

            if (item.isSeparator)
                line = "-";
            else if (item.subMenu != nullptr)
                line = "sub:" + item.text;
            else
                line = juce::String (item.itemID) + ":" + item.text;

            // Separators get no flags, so a separator always reads as a bare "-".
            if (! item.isSeparator && ! item.isEnabled)
                line << " (disabled)";
            if (item.isTicked)
                line << " (ticked)";

            lines.push_back (line.toStdString());
        }

        return lines;
    }

    using velktest::plain, velktest::setPlain;

    // Index k of the result is row k of parameterIds, which is the row number that changedRows
    // reports.
    std::vector<float> plainValues (Processor& p)
    {
        std::vector<float> v;
        for (auto& id : p.parameterIds)
            v.push_back (plain (p, id));
        return v;
    }

    // Both vectors must come from plainValues on the same processor, so they have the same length.
    // Any difference at all counts as a change. For example, before {0, 1, 0.5} and after {0, 2,
    // 0.5} give {1}.
    std::vector<int> changedRows (const std::vector<float>& before, const std::vector<float>& after)
    {
        std::vector<int> rows;
        for (size_t k = 0; k < before.size(); ++k)
            if (before[k] != after[k])
                rows.push_back ((int) k);
        return rows;
    }

    // Reads an integer property, such as a slot order, from one snapshot child of the processor's
    // snapshot tree.
    int snapshotOrder (Processor& p, const char* snap, const char* prop)
    {
        return (int) p.snapshotTree.getChildWithName (snap)[prop];
    }

    // Returns the 11 ids of one slot, in the order type, on/off, five knobs, four buttons. For
    // example, ("lowband", 3) starts "lowband_fxslot3", "lowband_slotonoff3", "lowband_fx3knob1".
    // The master slot has its own names and ignores n.
    juce::StringArray slotIds (const juce::String& prefix, int n)
    {
        if (prefix == "master")
            return { "masterfx_type", "masterfx_onoff", "masterfx_knob1", "masterfx_knob2", "masterfx_knob3",
                     "masterfx_knob4", "masterfx_knob5", "masterfx_button1", "masterfx_button2",
                     "masterfx_button3", "masterfx_button4" };

        const juce::String s (n);
        juce::StringArray ids { prefix + "_fxslot" + s, prefix + "_slotonoff" + s };
        for (int k = 1; k <= 5; ++k)
            ids.add (prefix + "_fx" + s + "knob" + juce::String (k));
        for (int k = 1; k <= 4; ++k)
            ids.add (prefix + "_fx" + s + "button" + juce::String (k));
        return ids;
    }

    // Fills a slot with distinct values: type, on/off 0, knobs and buttons.
    void fillSlot (Processor& p, const juce::StringArray& ids, float type, float base)
    {
        // Entries 2 to 10 get base + 0.05 * i. With base 0.3 that runs 0.4, 0.45, ..., 0.8, so
        // each position holds a different value and a paste that mixed up positions would show.
        p.parameterState->getParameterAsValue (ids[0]).setValue (type);
        p.parameterState->getParameterAsValue (ids[1]).setValue (0.0f);
        for (int i = 2; i < ids.size(); ++i)
            p.parameterState->getParameterAsValue (ids[i]).setValue (base + 0.05f * (float) i);
    }

    using velktest::findOpenMenuWindow;
    using velktest::CountingPanel;

    // A single click at (5, 5) inside c, with c as both the event and originating component,
    // carrying the given modifier keys.
    juce::MouseEvent clickOn (juce::Component& c, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                 &c, &c, now, { 5.0f, 5.0f }, now, 1, false };
    }
}

TEST (ContextMenus, SlotMenuItems)
{
    Processor p;
    // A band slot and the master slot get the same layout: a disabled title item with id 1, then
    // the effect sub-menu, Copy 2, Paste 3 and Initialize 4.
    for (juce::String id : { "lowband_slot3", "master_fxslot" })
    {
        const std::vector<std::string> expected {
            (juce::String ("1:") + id + " (disabled)").toStdString(), "-", "sub:FX Select", "-",
            "2:Copy", "3:Paste", "-", "4:Initialize"
        };
        const auto menu = p.createContextMenu (id);
        EXPECT_EQ (describe (menu), expected) << id; // Paste is enabled with nothing copied

        juce::PopupMenu::MenuItemIterator it (menu);
        // Steps to the first item that has a sub-menu. If there is none, the loop stops at the end
        // and the assert below fails.
        while (it.next() && it.getItem().subMenu == nullptr) {}
        ASSERT_NE (it.getItem().subMenu, nullptr);

        // Effect items are numbered from 5, so the item id minus 5 is the type written. For
        // example, 9 (Reverb) writes 4 and 28 (M-Tap Delay) writes 23, as the next test checks.
        const std::vector<std::string> effects {
            "5:None", "6:Delay", "7:EnvDelay", "8:PingPong", "9:Reverb", "10:Chorus", "11:Flanger", "12:Phaser",
            "13:Comb Filter", "14:Tremolo/Pan", "15:Random Pan", "16:RingMod", "17:Formant", "18:Freq Shifter",
            "19:Pitch Shifter", "20:Clipper", "21:Lofi", "22:OverDrive", "23:Compressor", "24:EnvShaper",
            "25:Gate", "26:HPLP", "27:Reverse Delay", "28:M-Tap Delay"
        };
        EXPECT_EQ (describe (*it.getItem().subMenu), effects);
    }
}

TEST (ContextMenus, BandMenuItemsAndOtherIds)
{
    Processor p;
    const std::vector<std::string> expected { "1:Mid Band (disabled)", "-", "2:Reset FX Slot Order",
                                              "3:Randomize FX Slot order", "-", "4:Set All FX Slots None" };
    EXPECT_EQ (describe (p.createContextMenu ("Mid Band")), expected);

    // Ids that name no slot or band get an empty menu. This covers the wrong case ("mid band"), a
    // slot number past 5 ("lowband_slot6") and a parameter id ("masterfx_type").
    for (auto id : { "", "knob", "lowband_slot6", "mid band", "masterfx_type", "Up3" })
        EXPECT_EQ (p.createContextMenu (id).getNumItems(), 0) << id;
}

// The slot editor sets the new effect's defaults on the notice, as for "Initialize".
TEST (ContextMenus, ChoosingAnEffectWritesOnlyTheTypeAndPostsTheSlotNotice)
{
    // slot is the menu's component id, item is the chosen item id, id is the type parameter it
    // should write, and type is item − 5.
    struct Case { const char* slot; int item; const char* id; float type; };
    const Case cases[] = {
        { "midband_slot2", 9,  "midband_fxslot2", 4.0f },   // Reverb
        { "master_fxslot", 28, "masterfx_type",   23.0f },  // M-Tap Delay
        { "highband_slot5", 5, "highband_fxslot5", 0.0f },  // None
    };

    for (auto& c : cases)
    {
        Processor p;
        // The type starts at 12, so every case, including None, is a real change that shows up in
        // changedRows.
        p.parameterState->getParameterAsValue (c.id).setValue (12.0f);
        // Knob 1 of highband slot 5 holds a non-default value. If choosing an effect wrote
        // defaults itself, the highband case would show a second changed row.
        p.parameterState->getParameterAsValue (slotIds ("highband", 5)[3]).setValue (0.7f);
        const auto before = plainValues (p);

        p.performContextMenuItem (c.slot, c.item);
        EXPECT_EQ (plain (p, c.id), c.type) << c.slot;
        EXPECT_EQ (changedRows (before, plainValues (p)), std::vector<int> { p.parameterIds.indexOf (c.id) }) << c.slot;
        // The notice is the slot's menu id with "_1" appended.
        EXPECT_EQ (p.slotNotice.toString(), juce::String (c.slot) + "_1");
    }

    // an item outside the menu, or the title, does nothing
    Processor p;
    const auto before = plainValues (p);
    // 0, 1 (the disabled title), 29 (past the last effect) and a negative id must each leave
    // values, copy source and notice untouched.
    for (int item : { 0, 1, 29, -3 })
        p.performContextMenuItem ("lowband_slot1", item);
    EXPECT_EQ (plainValues (p), before);
    EXPECT_TRUE (p.copySourceSlot.isEmpty());
    EXPECT_TRUE (p.slotNotice.toString().isEmpty());
}

TEST (ContextMenus, CopyPasteBetweenBandAndMasterSlots)
{
    // Each case names the source and target slots twice: as menu ids, and as a prefix and number
    // for slotIds. The number is ignored for the master.
    struct Case { const char* from; juce::String fromPrefix; int fromN; const char* to; juce::String toPrefix; int toN; };
    const Case cases[] = {
        { "lowband_slot1", "lowband", 1, "master_fxslot", "master", 0 },
        { "master_fxslot", "master", 0, "highband_slot4", "highband", 4 },
        { "midband_slot3", "midband", 3, "lowband_slot5", "lowband", 5 },
    };

    for (auto& c : cases)
    {
        Processor p;
        const auto src = slotIds (c.fromPrefix, c.fromN);
        const auto dst = slotIds (c.toPrefix, c.toN);
        fillSlot (p, src, 17.0f, 0.3f);
        const auto before = plainValues (p);

        p.performContextMenuItem (c.from, Processor::slotMenuCopy);
        EXPECT_EQ (p.copySourceSlot, c.from);
        EXPECT_EQ (plainValues (p), before); // copying changes nothing

        p.performContextMenuItem (c.to, Processor::slotMenuPaste);

        std::vector<int> expectedRows;
        // 11 is the number of ids in a slot. Every target value must equal its source value, and
        // those 11 rows are the only ones that change.
        for (int i = 0; i < 11; ++i)
        {
            EXPECT_EQ (plain (p, dst[i]), plain (p, src[i])) << dst[i];
            expectedRows.push_back (p.parameterIds.indexOf (dst[i]));
        }
        // changedRows lists rows in ascending order, while slotIds order need not match row order.
        std::sort (expectedRows.begin(), expectedRows.end());
        EXPECT_EQ (changedRows (before, plainValues (p)), expectedRows);
        EXPECT_EQ (plain (p, dst[0]), 17.0f);

        // The copy source survives a paste so the same slot can be pasted again. The paste target
        // is cleared afterwards.
        EXPECT_EQ (p.copySourceSlot, c.from);
        EXPECT_TRUE (p.pasteTargetSlot.isEmpty());

        // busy while the slot editors see the new type, lowered by the paste timer
        EXPECT_TRUE ((bool) p.busyValue.getValue());
        EXPECT_TRUE (p.isTimerRunning (Processor::timerClearPasteBusy));
        EXPECT_EQ (p.getTimerInterval (Processor::timerClearPasteBusy), 100);
        EXPECT_TRUE (velktest::pumpUntil ([&] { return ! (bool) p.busyValue.getValue(); }));
        EXPECT_FALSE (p.isTimerRunning (Processor::timerClearPasteBusy));
    }
}

TEST (ContextMenus, PasteReadsTheSourceAtPasteTime)
{
    Processor p;
    const auto src = slotIds ("lowband", 2);
    fillSlot (p, src, 3.0f, 0.1f);
    p.performContextMenuItem ("lowband_slot2", Processor::slotMenuCopy);

    // the source changes after the copy, once by the program and once by host automation
    p.parameterState->getParameterAsValue (src[2]).setValue (0.9f);
    // The knob change made after Copy is what arrives, which shows that Copy stores only which
    // slot to read.
    p.performContextMenuItem ("midband_slot1", Processor::slotMenuPaste);
    EXPECT_EQ (plain (p, "midband_fx1knob1"), 0.9f);

    setPlain (p, src[0], 6.0f);
    setPlain (p, src[2], 0.4f);
    p.performContextMenuItem ("highband_slot1", Processor::slotMenuPaste);
    EXPECT_EQ (plain (p, "highband_fxslot1"), 6.0f);
    EXPECT_EQ (plain (p, "highband_fx1knob1"), 0.4f);
    EXPECT_EQ (plain (p, "midband_fx1knob1"), 0.9f); // the first paste keeps what it got

    // automation moved a target value the parameter tree hasn't caught up with yet: the paste
    // must still land, although the tree already holds the pasted value
    setPlain (p, "highband_fx1knob2", 0.8f);
    p.performContextMenuItem ("highband_slot1", Processor::slotMenuPaste);
    // The expected value is knob 2 of the source, filled as 0.1 + 0.05 * 3 = 0.25.
    EXPECT_EQ (plain (p, "highband_fx1knob2"), plain (p, src[3]));
}

TEST (ContextMenus, PasteWithoutCopyOrOntoItself)
{
    Processor p;
    fillSlot (p, slotIds ("lowband", 1), 5.0f, 0.2f);
    const auto before = plainValues (p);

    // Nothing was copied yet, so Paste changes nothing and neither raises the busy flag nor starts
    // its timer.
    p.performContextMenuItem ("master_fxslot", Processor::slotMenuPaste);
    EXPECT_EQ (plainValues (p), before);
    EXPECT_FALSE ((bool) p.busyValue.getValue());
    EXPECT_FALSE (p.isTimerRunning (Processor::timerClearPasteBusy));
    EXPECT_TRUE (p.pasteTargetSlot.isEmpty());

    p.performContextMenuItem ("lowband_slot1", Processor::slotMenuCopy);
    // Pasting a slot onto itself changes no value but still raises the busy flag. The paste timer
    // then lowers it.
    p.performContextMenuItem ("lowband_slot1", Processor::slotMenuPaste);
    EXPECT_EQ (plainValues (p), before);
    EXPECT_TRUE ((bool) p.busyValue.getValue());
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! (bool) p.busyValue.getValue(); }));
}

TEST (ContextMenus, InitializePostsTheSlotNotice)
{
    Processor p;
    const auto before = plainValues (p);

    for (juce::String id : { "lowband_slot3", "master_fxslot" })
    {
        // Initialize writes no parameter itself. It only posts the notice for the slot editor to
        // handle.
        p.performContextMenuItem (id, Processor::slotMenuInitialize);
        EXPECT_EQ (p.slotNotice.toString(), id + "_1");
        p.slotNotice = juce::String(); // as the editor does after handling it
    }

    EXPECT_EQ (plainValues (p), before);
}

TEST (ContextMenus, ResetSlotOrderWritesBothSnapshots)
{
    Processor p;
    // compareIndex is 1, yet the reset must write both snapshots, not only the active one.
    p.compareIndex = 1;
    p.highBandSlotOrder = 54321;
    p.lowBandSlotOrder = 21345;
    for (auto snap : { "snap_a", "snap_b" })
    {
        p.snapshotTree.getChildWithName (snap).setProperty ("slotorder_high", 32145, nullptr);
        p.snapshotTree.getChildWithName (snap).setProperty ("slotorder_low", 21345, nullptr);
    }

    p.performContextMenuItem ("High Band", Processor::bandMenuResetOrder);

    EXPECT_EQ ((int) p.highBandSlotOrder.getValue(), 12345);
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 21345);
    for (auto snap : { "snap_a", "snap_b" })
    {
        EXPECT_EQ (snapshotOrder (p, snap, "slotorder_high"), 12345) << snap;
        EXPECT_EQ (snapshotOrder (p, snap, "slotorder_low"), 21345) << snap;
    }
    // Only the band whose menu was used gets a notice. The low band's order and its notices stay
    // as they were.
    EXPECT_EQ (p.highBandNotice.toString(), "changed_bandslotorder");
    EXPECT_TRUE (p.lowBandNotice.toString().isEmpty());
    EXPECT_TRUE (p.midBandNotice.toString().isEmpty());
}

TEST (ContextMenus, RandomiseSlotOrderIsAPermutationInTheActiveSnapshot)
{
    // compareIndex as the compare button writes it: an integer or a boolean
    struct Case { juce::var compare; const char* active; const char* inactive; };
    // An integer 0 selects snap_a, while true and 1 both select snap_b.
    const Case cases[] = { { 0, "snap_a", "snap_b" }, { true, "snap_b", "snap_a" }, { 1, "snap_b", "snap_a" } };

    for (auto& c : cases)
    {
        Processor p;
        p.compareIndex = c.compare;
        // The inactive snapshot is preset to 99999 so that any write the shuffle made to it would
        // show.
        p.snapshotTree.getChildWithName (c.inactive).setProperty ("slotorder_mid", 99999, nullptr);
        std::set<int> seen;

        for (int run = 0; run < 200; ++run)
        {
            p.performContextMenuItem ("Mid Band", Processor::bandMenuRandomiseOrder);
            const int code = (int) p.midBandSlotOrder.getValue();

            auto digits = juce::String (code);
            ASSERT_EQ (digits.length(), 5) << code;
            // A code is a valid order only when it has five digits that sort to "12345", which
            // makes it a permutation of slots 1 to 5.
            std::string sorted = digits.toStdString();
            std::sort (sorted.begin(), sorted.end());
            ASSERT_EQ (sorted, "12345") << code;

            EXPECT_EQ (snapshotOrder (p, c.active, "slotorder_mid"), code);
            EXPECT_EQ (p.midBandNotice.toString(), "changed_bandslotorder");
            p.midBandNotice = juce::String();
            seen.insert (code);
        }

        EXPECT_EQ (snapshotOrder (p, c.inactive, "slotorder_mid"), 99999);
        EXPECT_EQ (snapshotOrder (p, c.active, "slotorder_low"), 12345);
        EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 12345);
        // There are 120 possible orders. Two hundred shuffles yielding more than 20 distinct codes
        // rules out a fixed or cycling short list.
        EXPECT_GT (seen.size(), 20u); // shuffled, not a fixed order
    }
}

TEST (ContextMenus, SetAllSlotsNoneChangesExactlyFiveParameters)
{
    Processor p;
    // Rows 134 to 137 get non-zero values before the menu runs. At this scale the undo test reads
    // (s + 1) / 28 back as type s + 1.
    for (int row = 134; row <= 137; ++row)
        p.setParameterByIndex (row, (float) (row - 130) / 28.0f);
    fillSlot (p, slotIds ("highband", 2), 9.0f, 0.5f);
    // Row 71 belongs to another band and must keep its value through the High Band action.
    p.setParameterByIndex (71, 3.0f / 28.0f); // another band keeps its slots

    // host automation has just moved slots 3 and 5; the parameter tree still holds 0 for slot 5
    setPlain (p, "highband_fxslot3", 20.0f);
    setPlain (p, "highband_fxslot5", 20.0f);
    const auto before = plainValues (p);

    p.performContextMenuItem ("High Band", Processor::bandMenuAllSlotsNone);

    for (int row = 134; row <= 138; ++row)
        EXPECT_EQ (plain (p, p.parameterIds[row]), 0.0f) << row;
    // Only the five type rows change. The knobs and buttons that fillSlot gave highband slot 2
    // keep their values.
    EXPECT_EQ (changedRows (before, plainValues (p)), (std::vector<int> { 134, 135, 136, 137, 138 }));
    // Setting all slots to None neither resets the order nor posts a band notice.
    EXPECT_EQ ((int) p.highBandSlotOrder.getValue(), 12345);
    EXPECT_TRUE (p.highBandNotice.toString().isEmpty());
}

TEST (ContextMenus, UndoRestoresTypesButNotTheOrder)
{
    Processor p;
    // Writes plain types 2 to 6 into the low band's five slots, which undo must bring back later.
    for (int s = 1; s <= 5; ++s)
        p.setParameterByIndex (ParameterTable::slotTypeRow (0, s), (float) (s + 1) / 28.0f);
    p.undoManager->beginNewTransaction();

    p.performContextMenuItem ("Low Band", Processor::bandMenuRandomiseOrder);
    const int shuffled = (int) p.lowBandSlotOrder.getValue();
    p.performContextMenuItem ("Low Band", Processor::bandMenuAllSlotsNone);
    p.undoManager->beginNewTransaction();

    // One undo brings back all five types after both the shuffle and Set All None. The shuffled
    // order stays, both in the value and in snap_a.
    ASSERT_TRUE (p.undoManager->undo());
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ (plain (p, "lowband_fxslot" + juce::String (s)), (float) (s + 1)) << s;
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), shuffled);
    EXPECT_EQ (snapshotOrder (p, "snap_a", "slotorder_low"), shuffled);

    // a reset is not an undo step either: undo goes past it to the earlier type changes
    p.performContextMenuItem ("Low Band", Processor::bandMenuResetOrder);
    ASSERT_TRUE (p.undoManager->undo());
    // Undo kept the reset order and returned slot 1 to the type 0 it held before the types were
    // written.
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 12345);
    EXPECT_EQ (plain (p, "lowband_fxslot1"), 0.0f);
}

TEST (ContextMenus, ClickWithoutMenuModifiersOrOnAControl)
{
    // Nothing holds ctrl or the right button on the test display, so a slot panel gets its own
    // mouseDown and no menu opens; a control inside a panel never gets a menu.
    Processor p;
    CountingPanel slot, knob;
    slot.setComponentID ("lowband_slot1");
    knob.setComponentID ("knob");
    const juce::Rectangle<int> area (0, 0, 943, 589);

    p.showSlotContextMenu (clickOn (slot, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)), area);
    EXPECT_EQ (slot.mouseDowns, 1);
    p.showSlotContextMenu (clickOn (knob, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)), area);
    EXPECT_EQ (knob.mouseDowns, 0);

    // Pumps the message loop so that a menu shown asynchronously would have opened.
    // dismissAllActiveMenus returns false when no menu is open.
    velktest::pumpMessages (20);
    EXPECT_EQ (findOpenMenuWindow(), nullptr);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST (ContextMenus, ShownMenuCarriesOutTheChosenItem)
{
    Processor p;
    const juce::Rectangle<int> area (0, 0, 943, 589);

    // band menu: the first selectable item is "Reset FX Slot Order"
    {
        juce::Component band;
        band.setComponentID ("Low Band");
        p.lowBandSlotOrder = 54321;
        p.showContextMenuFor (band, area);

        auto* window = findOpenMenuWindow();
        ASSERT_NE (window, nullptr);
        // One press of down skips the disabled title and the separator.
        window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (velktest::pumpUntil ([&] { return p.lowBandNotice.toString() == "changed_bandslotorder"; }));
        // The reset turns 54321 back into 12345.
        EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 12345);
    }

    // slot menu: down twice passes "FX Select" and lands on "Copy"
    {
        juce::Component slot;
        slot.setComponentID ("master_fxslot");
        p.showContextMenuFor (slot, area);

        auto* window = findOpenMenuWindow();
        ASSERT_NE (window, nullptr);
        window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (velktest::pumpUntil ([&] { return p.copySourceSlot == "master_fxslot"; }));
    }

    // dismissed: nothing happens
    {
        juce::Component slot;
        slot.setComponentID ("lowband_slot2");
        p.showContextMenuFor (slot, area);
        ASSERT_NE (findOpenMenuWindow(), nullptr);
        findOpenMenuWindow()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_TRUE (velktest::pumpUntil ([&] { return findOpenMenuWindow() == nullptr; }));
        velktest::pumpMessages (20);
        // Escape chose nothing, so the copy source is still the master slot copied in the block
        // above.
        EXPECT_EQ (p.copySourceSlot, "master_fxslot");
    }

    // the panel goes away while its menu is open (the host closed the editor): a choice made
    // afterwards is dropped
    {
        auto slot = std::make_unique<juce::Component>();
        slot->setComponentID ("midband_slot1");
        p.showContextMenuFor (*slot, area);
        auto* window = findOpenMenuWindow();
        ASSERT_NE (window, nullptr);
        // The panel is deleted while its menu is still open. The two downs and return then pick
        // Copy as before, and the unchanged copy source shows that the choice was dropped.
        slot.reset();

        window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        window->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        window->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (velktest::pumpUntil ([&] { return findOpenMenuWindow() == nullptr; }));
        velktest::pumpMessages (20);
        EXPECT_EQ (p.copySourceSlot, "master_fxslot");
    }
}
