#include <gtest/gtest.h>
#include "core/VelkvornixAudioProcessor.h"
#include "TestHelpers.h"

namespace
{
    using Proc = VelkvornixAudioProcessor;

    float normalised (Proc& p, const juce::String& id)
    {
        return p.parameterState->getParameter (id)->getValue();
    }

    juce::String liveState (Proc& p)
    {
        juce::String s;
        for (int k = 0; k < 216; ++k)
            s << juce::String (normalised (p, p.parameterIds[k]), 9) << ';';
        return s << p.lowBandSlotOrder.toString() << ';' << p.midBandSlotOrder.toString() << ';' << p.highBandSlotOrder.toString();
    }

    juce::String defaultLiveState (Proc& p)
    {
        juce::String s;
        for (int k = 0; k < 216; ++k)
            s << juce::String (p.parameterTable->defaults[k], 9) << ';'; // effect types default to 0
        return s << "12345;12345;12345";
    }

    juce::ValueTree snap (Proc& p, const char* type) { return p.snapshotTree.getChildWithName (type); }

    void edit (Proc& p)
    {
        p.setParameterByIndex (0, 0.2f);
        p.setParameterByIndex (9, 4.0f / 28.0f);
        p.setParameterByIndex (215, 1.0f);
        p.setParameterByIndex (207, 0.8f);
        p.lowBandSlotOrder = 54321;
        p.highBandSlotOrder = 13524;
    }

    void settleUndoGrouping (Proc& p)
    {
        velktest::pumpUntil ([&] { return ! p.isTimerRunning (Proc::timerBeginUndoTransaction); });
    }
}

TEST (Snapshots, SwitchStoresTheLeftSnapshotAndAppliesTheOther)
{
    Proc p;
    edit (p);
    const auto edited = liveState (p);

    p.selectSnapshot (1);
    EXPECT_EQ ((int) p.compareIndex.getValue(), 1);
    EXPECT_EQ (liveState (p), defaultLiveState (p)); // B holds the defaults, the lock is not honoured
    EXPECT_EQ ((double) snap (p, "snap_a")["lowband_input"], (double) 0.2f);
    EXPECT_EQ ((int) snap (p, "snap_a")["slotorder_low"], 54321);

    // edit B, then back to A and to B again
    p.setParameterByIndex (1, 0.7f);
    p.midBandSlotOrder = 21345;
    const auto editedB = liveState (p);

    p.selectSnapshot (0);
    EXPECT_EQ (liveState (p), edited);
    p.selectSnapshot (1);
    EXPECT_EQ (liveState (p), editedB);

    // selecting the active one again overwrites the other with the live state and re-applies it
    p.setParameterByIndex (2, 0.1f);
    p.selectSnapshot (1);
    EXPECT_EQ (liveState (p), editedB);
    EXPECT_EQ ((double) snap (p, "snap_a")["lowband_pan"], (double) 0.1f);
}

TEST (Snapshots, SwitchIsOneUndoStepAndUndoLeavesSlotOrders)
{
    Proc p;
    edit (p);
    settleUndoGrouping (p);
    p.undoManager->clearUndoHistory();

    p.selectSnapshot (1);
    settleUndoGrouping (p);

    ASSERT_TRUE (p.undoManager->undo());
    EXPECT_EQ (normalised (p, "lowband_input"), 0.2f);
    EXPECT_EQ (normalised (p, "inout_lock"), 1.0f);
    EXPECT_FALSE (p.undoManager->canUndo());
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 12345); // not part of the undo history
    EXPECT_EQ ((int) p.compareIndex.getValue(), 1);
}

TEST (Snapshots, StoreCopiesTheLiveStateIntoBoth)
{
    Proc p;
    edit (p);
    p.storeCurrentIntoActiveSnapshot();

    for (auto type : { "snap_a", "snap_b" })
    {
        EXPECT_EQ ((double) snap (p, type)["lowband_input"], (double) 0.2f) << type;
        EXPECT_EQ ((double) snap (p, type)["lowband_fxslot2"], (double) (4.0f / 28.0f)) << type;
        EXPECT_EQ ((int) snap (p, type)["slotorder_high"], 13524) << type;
    }

    const auto live = liveState (p);
    EXPECT_EQ ((int) p.compareIndex.getValue(), 0);
    p.selectSnapshot (1);
    EXPECT_EQ (liveState (p), live);
}

TEST (Snapshots, ResetSetsDefaultsButKeepsSlotOrdersAndIndex)
{
    Proc p;
    edit (p);
    p.storeCurrentIntoActiveSnapshot();
    p.compareIndex = 1;
    p.resetSnapshotsToDefaults();

    for (auto type : { "snap_a", "snap_b" })
    {
        EXPECT_EQ ((double) snap (p, type)["lowband_input"], 0.5) << type;
        EXPECT_EQ ((double) snap (p, type)["inout_lock"], 0.0) << type;
        EXPECT_EQ ((int) snap (p, type)["slotorder_low"], 54321) << type;
    }
    EXPECT_EQ ((int) p.compareIndex.getValue(), 1);
    EXPECT_EQ (normalised (p, "lowband_input"), 0.2f); // parameters untouched
}

TEST (Snapshots, MissingOrUnreadableSlotOrdersKeepTheCurrentOrder)
{
    Proc p;
    p.lowBandSlotOrder = 32145;
    p.midBandSlotOrder = 32145;
    p.highBandSlotOrder = 32145;

    auto b = snap (p, "snap_b");
    b.removeProperty ("slotorder_mid", nullptr);
    b.setProperty ("slotorder_low", "nan", nullptr);
    b.setProperty ("slotorder_high", "23451", nullptr); // text, as read back from a state
    b.setProperty ("lowband_input", "1e400", nullptr);
    b.setProperty ("lowband_width", "0.25abc", nullptr);

    p.selectSnapshot (1);
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 32145);
    EXPECT_EQ ((int) p.midBandSlotOrder.getValue(), 32145);
    EXPECT_EQ ((int) p.highBandSlotOrder.getValue(), 23451);
    EXPECT_EQ (normalised (p, "lowband_input"), 0.0f);
    EXPECT_EQ (normalised (p, "lowband_width"), 0.25f);
}

TEST (Snapshots, AutomatedValueIsOverwrittenByAnEqualSnapshotValue)
{
    Proc p;
    // automation moves the parameter; the parameter state's tree has not caught up yet
    p.getParameters()[0]->setValueNotifyingHost (0.9f);
    p.selectSnapshot (1); // B holds 0.5, which the tree still shows
    EXPECT_EQ (normalised (p, "lowband_input"), 0.5f);
    EXPECT_EQ ((double) snap (p, "snap_a")["lowband_input"], (double) 0.9f);
}

// A snapshot that lacks values (hand-edited, or cut down by another program) gives those
// parameters their defaults on a switch, not 0: the slots it says nothing about stay on.
TEST (Snapshots, MissingValuesTakeTheParameterDefaults)
{
    Proc p;
    // live values away from every default, so that a value left alone would show
    for (int k = 0; k < 216; ++k)
        p.setParameterByIndex (k, p.parameterTable->defaults[k] == 0.0f ? 1.0f / 28.0f : 0.0f);

    auto b = snap (p, "snap_b");
    b.removeAllProperties (nullptr);
    b.setProperty ("lowband_width", 0.25, nullptr);
    b.setProperty ("masterfx_type", "0.14285714924335479736", nullptr); // text, as read from a state: type 4
    p.selectSnapshot (1);

    for (int k = 0; k < 216; ++k)
    {
        const auto& id = p.parameterIds[k];
        const float expected = id == "lowband_width" ? 0.25f : id == "masterfx_type" ? 4.0f / 28.0f : p.parameterTable->defaults[k];
        EXPECT_EQ (normalised (p, id), expected) << id;
    }

    EXPECT_EQ (normalised (p, "lowband_slotonoff1"), 1.0f);
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 12345); // no slot order either: the current one
}
