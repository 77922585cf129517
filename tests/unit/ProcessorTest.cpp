/*
 * Tests the processor through its public surface: factory data, the parameter table, bus layouts,
 * delay-matched pass-through, the state it starts with, index-based parameter writes, band solo,
 * helper timers and the editor size. Every test builds its own processor, so no state carries over
 * between tests. Undo-grouping tests take one of two routes. Some pump the real message loop
 * through the velktest helpers. Others use UndoClock, which calls copyState, pollParameterChanges
 * and the grouping timerCallback itself in a fixed order on simulated 10 ms ticks, so their
 * results do not depend on machine speed.
 */
#include <gtest/gtest.h>
#include <cmath>
#include "core/VelkvornixAudioProcessor.h"
#include "EditorTestRig.h"
#include "TestHelpers.h"

namespace
{
    using Layout = juce::AudioProcessor::BusesLayout;

    // Builds a layout with exactly one input and one output bus, matching the single "Input" and
    // "Output" buses checked in FactoryDataAndPrograms.
    Layout layout (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        Layout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    }

    using velktest::plain;
}

TEST (Processor, FactoryDataAndPrograms)
{
    VelkvornixAudioProcessor p;
    EXPECT_EQ (p.getName(), "VELK-VORNIX");
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getProgramName (0), "Default");
    // With only one program, asking for index 3 must leave the current program at 0 rather than
    // storing the out-of-range index.
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getParameters().size(), 216);
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
}

TEST (Processor, ParametersFollowTheTable)
{
    VelkvornixAudioProcessor p;
    // The table holds parallel arrays (ids, names, defaults) whose row k must line up with
    // getParameters()[k] and parameterIds[k].
    const auto& t = *p.parameterTable;
    ASSERT_EQ (p.parameterIds.size(), 216);

    for (int k = 0; k < 216; ++k)
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (p.getParameters()[k]);
        ASSERT_NE (param, nullptr);
        EXPECT_EQ (param->getParameterID(), t.ids[k]);
        EXPECT_EQ (p.parameterIds[k], t.ids[k]);
        EXPECT_EQ (param->getName (100), t.names[k]);
        EXPECT_EQ (param->getLabel(), t.names[k]);
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_FALSE (param->isMetaParameter());
        // Exact equality, so mapping each default to 0..1 and back must reproduce the table's
        // plain default with no rounding drift.
        EXPECT_EQ (param->convertFrom0to1 (param->getValue()), t.defaults[k]) << t.ids[k];
        EXPECT_FALSE (param->getText (param->getValue(), 32).isEmpty()) << t.ids[k];
    }
}

TEST (Processor, BusLayouts)
{
    VelkvornixAudioProcessor p;
    using CS = juce::AudioChannelSet;

    struct Case { CS in, out; bool ok; };
    // In these cases only a stereo output is accepted, and only with a mono, stereo or disabled
    // input; mono to mono is refused as well.
    const Case cases[] = {
        { CS::stereo(),   CS::stereo(), true },
        { CS::mono(),     CS::stereo(), true },
        { CS::disabled(), CS::stereo(), true },
        { CS::stereo(),   CS::mono(),   false },
        { CS::create5point1(), CS::stereo(), false },
        { CS::stereo(),   CS::createLCR(), false },
        { CS::mono(),     CS::mono(),   false },
    };

    for (auto& c : cases)
        EXPECT_EQ (p.checkBusesLayoutSupported (layout (c.in, c.out)), c.ok)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (Processor, MonoInputReachesBothOutputs)
{
    VelkvornixAudioProcessor p;
    ASSERT_TRUE (p.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    p.prepareToPlay (48000.0, 256);
    p.parameterState->getParameter ("master_bypass")->setValueNotifyingHost (1.0f); // engine delays the channels as prepared

    auto buffer = velktest::makeSine (2, 512, 440.0f, 48000.0);
    buffer.applyGain (1, 0, 512, 3.0f); // garbage in the unused channel must not survive
    // processBlock works in place on b, so input keeps the samples as they were before processing.
    auto input = buffer;
    juce::MidiBuffer midi;

    auto b = buffer;
    p.processBlock (b, midi);

    // Output sample i must equal input channel 0 at i - latency, with zeros before that, on both
    // sides. With a latency of 220, out[300] must equal in[80]. Channel 1's tripled signal must
    // not appear anywhere.
    const int latency = p.getLatencySamples();
    for (int i = 0; i < 512; ++i)
    {
        const float expected = i < latency ? 0.0f : input.getSample (0, i - latency);
        EXPECT_EQ (b.getSample (0, i), expected);
        EXPECT_EQ (b.getSample (1, i), expected);
    }
}

TEST (Processor, HostBypassCopiesMonoAndKeepsTheReportedLatency)
{
    VelkvornixAudioProcessor p;
    ASSERT_TRUE (p.setBusesLayout (layout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo())));
    p.prepareToPlay (48000.0, 256);

    const int latency = p.getLatencySamples();
    // At 48 kHz with a mono input and stereo output the reported latency is 220 samples.
    ASSERT_EQ (latency, 220);

    juce::MidiBuffer midi;
    std::vector<float> in, outL, outR;

    // Four 256-sample blocks give 1024 samples, so the 220-sample delay crosses block boundaries.
    // Each block uses a different frequency, so a sample taken from the wrong block would not
    // match.
    for (int block = 0; block < 4; ++block)
    {
        auto buffer = velktest::makeSine (2, 256, 440.0f + 100.0f * (float) block, 48000.0);
        buffer.applyGain (1, 0, 256, 3.0f); // garbage in the unused channel must not survive
        for (int i = 0; i < 256; ++i)
            in.push_back (buffer.getSample (0, i));

        // Host bypass must still delay by the reported latency. For example, output sample 300, in
        // the second block, must equal input sample 80 from the first block.
        p.processBlockBypassed (buffer, midi);
        for (int i = 0; i < 256; ++i)
        {
            outL.push_back (buffer.getSample (0, i));
            outR.push_back (buffer.getSample (1, i));
        }
    }

    for (size_t i = 0; i < outL.size(); ++i)
    {
        const float expected = i < (size_t) latency ? 0.0f : in[i - (size_t) latency];
        ASSERT_EQ (outL[i], expected) << i;
        ASSERT_EQ (outR[i], expected) << i;
    }
}

TEST (Processor, StereoPassesThroughAndZeroSampleBlockIsHarmless)
{
    VelkvornixAudioProcessor p;
    p.prepareToPlay (44100.0, 512);
    p.parameterState->getParameter ("master_bypass")->setValueNotifyingHost (1.0f); // engine delays the channels as prepared
    juce::MidiBuffer midi;

    auto buffer = velktest::makeSine (2, 512, 1000.0f, 44100.0);
    // Channel 1 is scaled so the two channels differ, which catches a swap or one channel copied
    // into both.
    buffer.applyGain (1, 0, 512, 0.5f);
    auto input = buffer;
    p.processBlock (buffer, midi);

    const int latency = p.getLatencySamples();
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), i < latency ? 0.0f : input.getSample (ch, i - latency));

    // A two-channel buffer with no samples must go through processBlock without failing, and
    // engineHasPlayHead must be true afterwards.
    juce::AudioBuffer<float> empty (2, 0);
    p.processBlock (empty, midi);
    EXPECT_TRUE (p.engineHasPlayHead);
}

TEST (Processor, NoTimerRunsAfterConstruction)
{
    VelkvornixAudioProcessor p;
    for (int id : { 0, 1, 2, 4 })
        EXPECT_FALSE (p.isTimerRunning (id)) << id;
    EXPECT_FALSE (p.busyValue.getValue());
    EXPECT_FALSE (p.stateLoading);
    EXPECT_FALSE (p.inoutLockOn.load());
    // The three band slot orders start at 12345, the same value both snapshots hold under
    // slotorder_high.
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 12345);
    EXPECT_EQ ((int) p.midBandSlotOrder.getValue(), 12345);
    EXPECT_EQ ((int) p.highBandSlotOrder.getValue(), 12345);
    EXPECT_EQ ((int) p.compareIndex.getValue(), 0);
    EXPECT_TRUE (p.slotNotice.toString().isEmpty());
    EXPECT_TRUE (p.lowBandNotice.toString().isEmpty());
    // Five slot names per band for low, mid and high, then the master slot last.
    ASSERT_EQ (p.slotNames.size(), 16);
    EXPECT_EQ (p.slotNames[0], "lowband_slot1");
    EXPECT_EQ (p.slotNames[14], "highband_slot5");
    EXPECT_EQ (p.slotNames[15], "master_fxslot");
    // Maps a slot name to its parameter row. Row 189 is also the row that setParameterByIndex
    // writes to masterfx_type further down.
    EXPECT_EQ (p.slotParameterIndex.at ("midband_slot3"), 73);
    EXPECT_EQ (p.slotParameterIndex.at ("master_fxslot"), 189);

    // both snapshots start at the table defaults
    for (auto type : { "snap_a", "snap_b" })
    {
        auto snap = p.snapshotTree.getChildWithName (type);
        ASSERT_TRUE (snap.isValid());
        // Each snapshot holds 219 values, three more than the 216 parameters.
        EXPECT_EQ (snap.getNumProperties(), 219);
        EXPECT_EQ ((double) snap["lowband_slotonoff1"], 1.0);
        EXPECT_EQ ((double) snap["lowband_input"], 0.5);
        EXPECT_EQ ((int) snap["slotorder_high"], 12345);
    }
}

TEST (Processor, SetParameterByIndexScalesEffectTypes)
{
    VelkvornixAudioProcessor p;

    // Effect-type rows store 0..28 in plain units, so the normalised value n/28 must land exactly
    // on type n: 5/28 gives 5, and 1.0 gives 28.
    p.setParameterByIndex (8, 5.0f / 28.0f);
    EXPECT_EQ (plain (p, "lowband_fxslot1"), 5.0f);

    p.setParameterByIndex (189, 1.0f);
    EXPECT_EQ (plain (p, "masterfx_type"), 28.0f);

    // Every type from 0 to 28 must round-trip without an off-by-one from rounding.
    for (int n = 0; n <= 28; ++n)
    {
        p.setParameterByIndex (71, (float) n / 28.0f);
        EXPECT_EQ (plain (p, "midband_fxslot1"), (float) n);
    }

    // A row that is not an effect type takes the value as given: 0.25 stays 0.25.
    p.setParameterByIndex (1, 0.25f);
    EXPECT_EQ (plain (p, "lowband_width"), 0.25f);

    // Row 215, the last one, also drives the inoutLockOn atomic.
    p.setParameterByIndex (215, 1.0f);
    EXPECT_TRUE (p.inoutLockOn.load());
}

// The host or a control has just moved a parameter and the parameter state's tree still shows
// the old value: writing that old value back must still take effect.
TEST (Processor, SetParameterByIndexOverridesAValueTheTreeHasNotCaughtUpWith)
{
    struct Case { const char* id; float moved, written; float expectedPlain; };
    const Case cases[] = {
        { "lowband_input", 0.9f, 0.5f, 0.5f },           // a knob back to its tree value
        { "lowband_mute", 1.0f, 0.0f, 0.0f },            // a switch clicked on, then off by a rule
        { "lowband_fxslot1", 7.0f / 28.0f, 0.0f, 0.0f }, // an effect type back to None
    };

    // Each case writes the value, lets the tree catch up, moves the parameter directly so the tree
    // lags behind, then writes the old value again. That second write must not be skipped as
    // unchanged.
    for (const auto& c : cases)
    {
        VelkvornixAudioProcessor p;
        const int index = p.parameterIds.indexOf (c.id);
        ASSERT_GE (index, 0) << c.id;
        p.setParameterByIndex (index, c.written);
        // Gives the parameter state's timer time to copy the first write into its tree, so the
        // tree holds the written value before the move.
        velktest::pumpMessages (50);

        p.parameterState->getParameter (c.id)->setValueNotifyingHost (c.moved);
        p.setParameterByIndex (index, c.written);
        EXPECT_EQ (plain (p, c.id), c.expectedPlain) << c.id;
    }
}

TEST (Processor, UnchangedValueLeavesUndoHistoryAlone)
{
    VelkvornixAudioProcessor p;
    // Cleared so that only the steps made in this test count.
    p.undoManager->clearUndoHistory();
    // 0.5 is lowband_input's default, as the snapshots show, so this write changes nothing and
    // must record no undo step.
    p.setParameterByIndex (0, 0.5f);
    EXPECT_FALSE (p.undoManager->canUndo());

    p.setParameterByIndex (0, 0.8f);
    EXPECT_TRUE (p.undoManager->canUndo());
    p.undoManager->undo();
    EXPECT_EQ (plain (p, "lowband_input"), 0.5f);
}

TEST (Processor, BurstOfChangesIsOneUndoStep)
{
    VelkvornixAudioProcessor p;
    p.undoManager->clearUndoHistory();
    const int groupTimer = VelkvornixAudioProcessor::timerBeginUndoTransaction;

    // a drag: every change restarts the grouping timer
    for (int i = 1; i <= 5; ++i)
    {
        // The values run from 0.55 to 0.75, so the drag ends at 0.75, the value the first undo
        // must leave in place.
        p.setParameterByIndex (0, 0.5f + 0.05f * (float) i);
        EXPECT_TRUE (p.isTimerRunning (groupTimer));
    }

    // Waits until the grouping timer fires, which closes the drag's transaction before the second
    // gesture starts.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! p.isTimerRunning (groupTimer); }));

    p.setParameterByIndex (1, 0.9f); // a second gesture
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! p.isTimerRunning (groupTimer); }));

    // The first undo reverts only the width gesture. The second reverts the whole five-step drag
    // at once, back to 0.5.
    ASSERT_TRUE (p.undoManager->undo());
    EXPECT_EQ (plain (p, "lowband_width"), 0.5f);
    EXPECT_EQ (plain (p, "lowband_input"), 0.75f);

    ASSERT_TRUE (p.undoManager->undo());
    EXPECT_EQ (plain (p, "lowband_input"), 0.5f);
}

TEST (Processor, AutomationFromAnotherThreadStillGroupsUndo)
{
    VelkvornixAudioProcessor p;

    // A change made off the message thread must not start the grouping timer on that thread, as
    // the check below confirms; the poller picks the change up later.
    std::thread audio ([&] {
        p.getParameters()[2]->setValueNotifyingHost (0.3f);
    });
    audio.join();

    EXPECT_EQ (plain (p, "lowband_pan"), 0.3f);
    EXPECT_FALSE (p.isTimerRunning (VelkvornixAudioProcessor::timerBeginUndoTransaction));

    // the poller restarts the grouping timer on the message thread, which then fires once
    const int groupTimer = VelkvornixAudioProcessor::timerBeginUndoTransaction;
    EXPECT_TRUE (velktest::pumpUntil ([&] { return p.isTimerRunning (groupTimer); }));
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! p.isTimerRunning (groupTimer); }));
}

namespace
{
    // The undo grouping on a simulated clock, in the poller's 10 ms ticks: whatever moves
    // parameters acts first, the parameter state writes its tree every 20 ms (its timer's rate
    // while values change), the poller ticks, and the grouping timer fires 50 ms after the last
    // change. No message loop runs, so the real timers never fire and the machine's speed does
    // not matter.
    struct UndoClock
    {
        // nowMs is the simulated time; lastChangeMs is the tick of the latest change, or -1 when
        // no group is pending.
        explicit UndoClock (VelkvornixAudioProcessor& proc) : p (proc) {}

        // moves (nowMs) changes parameters and returns whether it changed any
        template <typename Moves>
        void run (int durationMs, Moves&& moves)
        {
            for (const int end = nowMs + durationMs; nowMs < end;)
            {
                nowMs += 10;

                // Each tick runs in this order: the moves, the tree copy on every 20 ms tick, the
                // poll, then the grouping check.
                if (moves (nowMs))
                    lastChangeMs = nowMs;

                if (nowMs % 20 == 0)
                    p.parameterState->copyState();

                p.pollParameterChanges();

                // Fires once, 50 ms after the last change, then disarms. A single change at 30 ms
                // fires at tick 80. Moves arriving every 20 ms keep the gap at 10 ms or less, so
                // under continuous automation it never fires.
                if (lastChangeMs >= 0 && nowMs - lastChangeMs >= 50)
                {
                    p.timerCallback (VelkvornixAudioProcessor::timerBeginUndoTransaction);
                    lastChangeMs = -1;
                }
            }
        }

        void idle (int durationMs) { run (durationMs, [] (int) { return false; }); }

        VelkvornixAudioProcessor& p;
        int nowMs = 0;
        int lastChangeMs = -1;
    };

    // The 80 effect knobs: five per band slot, then the master slot's five.
    juce::Array<int> effectKnobRows()
    {
        // 3 bands × 5 slots × 5 knobs gives 75 rows. The master slot's rows start two past
        // masterBlockStart, which is the master type row, making 80.
        juce::Array<int> rows;

        for (int band = 0; band < 3; ++band)
            for (int s = 1; s <= 5; ++s)
                for (int k = 1; k <= 5; ++k)
                    rows.add (ParameterTable::slotKnobRow (band, s, k));

        for (int k = 1; k <= 5; ++k)
            rows.add (ParameterTable::masterBlockStart + 1 + k);

        return rows;
    }

    // Host automation of knob rows: a slow wave per knob, a new value on every call.
    void automateKnobs (VelkvornixAudioProcessor& p, const juce::Array<int>& rows, int nowMs)
    {
        // The values stay within 0.05..0.95. The phase offset i keeps each knob on a different
        // value.
        for (int i = 0; i < rows.size(); ++i)
            p.getParameters()[rows[i]]->setValueNotifyingHost (0.5f + 0.45f * std::sin ((float) nowMs * 0.0007f + (float) i));
    }

    juce::Array<int> eightKnobRows()
    {
        const auto all = effectKnobRows();
        juce::Array<int> rows;

        // Takes rows 0, 10, ..., 70 of the 80, spreading the eight knobs across the slots.
        for (int i = 0; i < 8; ++i)
            rows.add (all[i * 10]);

        return rows;
    }
}

TEST (Processor, UndoHistoryStaysBoundedUnderEndlessAutomation)
{
    juce::Array<int> types;

    for (int band = 0; band < 3; ++band)
        for (int s = 1; s <= 5; ++s)
            types.add (ParameterTable::slotTypeRow (band, s));

    // 15 slot type rows plus the master type row give the 16 effect types.
    types.add (ParameterTable::masterBlockStart);

    struct Case
    {
        const char* name;
        juce::Array<int> rows;
        bool effectTypes;
        int everyMs;
        int pauseEveryMs; // 0: no pause
    };

    const Case cases[] = {
        { "8 knobs continuously", eightKnobRows(), false, 20, 0 },
        { "all 80 effect knobs continuously", effectKnobRows(), false, 20, 0 },
        { "16 effect types every 50 ms", types, true, 50, 0 },
        { "8 knobs with a 100 ms gap every 2 s", eightKnobRows(), false, 20, 2000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VelkvornixAudioProcessor p;
        UndoClock clock (p);
        int peak = 0;

        auto host = [&] (int now)
        {
            // Sampled before this tick's moves, so the peak reflects what the earlier ticks
            // stored.
            peak = juce::jmax (peak, p.undoManager->getNumberOfUnitsTakenUpByStoredCommands());

            // The cycle lasts pauseEveryMs + 100. With 2000 the moves stop while now % 2100 is
            // 2000 or more, a 100 ms gap that is long enough for the 50 ms grouping to fire.
            if (c.pauseEveryMs > 0 && now % (c.pauseEveryMs + 100) >= c.pauseEveryMs)
                return false;

            if (now % c.everyMs != 0)
                return false;

            if (! c.effectTypes)
                automateKnobs (p, c.rows, now);
            else
                for (int i = 0; i < c.rows.size(); ++i)
                    p.getParameters()[c.rows[i]]->setValueNotifyingHost ((float) (1 + (now / c.everyMs + i) % 23) / 28.0f);

            return true;
        };

        // A 40 s warm-up, then two 20 s windows. The second window's peak must not exceed the
        // first, so the history stops growing, and it must stay under the stated bound.
        clock.run (40000, host);

        peak = 0;
        clock.run (20000, host);
        const int peakFirst = peak;

        peak = 0;
        clock.run (20000, host);
        const int peakSecond = peak;

        EXPECT_GT (peakFirst, 0);
        EXPECT_LE (peakSecond, peakFirst);
        EXPECT_LT (peakSecond, 2000000); // a couple of megabytes for the whole history
        EXPECT_TRUE (p.undoManager->canUndo());
    }
}

TEST (Processor, UserEditsUndoStepByStepAfterLongAutomation)
{
    VelkvornixAudioProcessor p;
    UndoClock clock (p);
    const auto knobs = eightKnobRows();
    const auto automatedId = p.parameterIds[knobs[0]];
    const float automatedBefore = plain (p, automatedId);

    // Sixty seconds of automation on every tick, then 100 ms of quiet so the grouping timer fires
    // 50 ms after the last change.
    clock.run (60000, [&] (int now) { automateKnobs (p, knobs, now); return true; });
    clock.idle (100);
    const float automatedAfter = plain (p, automatedId);

    // a five-second drag of one knob through the editor's attachment
    const float inputBefore = plain (p, "lowband_input");
    // Passes the undo manager, as the editor's attachment does, so the drag goes through the same
    // gesture path.
    juce::ParameterAttachment input (*p.parameterState->getParameter ("lowband_input"), [] (float) {}, p.undoManager.get());
    input.beginGesture();
    const int dragStart = clock.nowMs;
    clock.run (5000, [&] (int now)
    {
        // Ramps from 0.3 to 0.9. The last tick lands at exactly 5000 ms past the start, which
        // gives the 0.9 asserted below.
        input.setValueAsPartOfGesture (0.3f + 0.6f * (float) (now - dragStart) / 5000.0f);
        return true;
    });
    input.endGesture();
    clock.idle (100);
    ASSERT_FLOAT_EQ (plain (p, "lowband_input"), 0.9f);

    // two edits 30 ms apart, within the grouping time
    const float widthBefore = plain (p, "lowband_width");
    const float panBefore = plain (p, "lowband_pan");
    const int editStart = clock.nowMs;
    // The edits come at +10 and +40, 30 ms apart and under the 50 ms grouping time, so they form
    // one step. That step closes at +90, inside the 100 ms run.
    clock.run (100, [&] (int now)
    {
        if (now == editStart + 10)
            p.setParameterByIndex (1, 0.9f);
        else if (now == editStart + 40)
            p.setParameterByIndex (2, 0.2f);
        else
            return false;

        return true;
    });

    ASSERT_TRUE (p.undoManager->undo());
    EXPECT_EQ (plain (p, "lowband_width"), widthBefore);
    EXPECT_EQ (plain (p, "lowband_pan"), panBefore);
    EXPECT_FLOAT_EQ (plain (p, "lowband_input"), 0.9f);

    ASSERT_TRUE (p.undoManager->undo());
    EXPECT_EQ (plain (p, "lowband_input"), inputBefore);
    EXPECT_EQ (plain (p, automatedId), automatedAfter);

    // the automation before is undone piece by piece, not as one pass
    ASSERT_TRUE (p.undoManager->undo());
    EXPECT_NE (plain (p, automatedId), automatedAfter);
    EXPECT_NE (plain (p, automatedId), automatedBefore);
    EXPECT_EQ (plain (p, "lowband_input"), inputBefore);

    // Three redos replay the steps in order: the automation piece, the drag, then the width and
    // pan pair.
    ASSERT_TRUE (p.undoManager->redo());
    ASSERT_TRUE (p.undoManager->redo());
    EXPECT_FLOAT_EQ (plain (p, "lowband_input"), 0.9f);
    ASSERT_TRUE (p.undoManager->redo());
    EXPECT_FLOAT_EQ (plain (p, "lowband_width"), 0.9f);
    EXPECT_FLOAT_EQ (plain (p, "lowband_pan"), 0.2f);
    EXPECT_FALSE (p.undoManager->canRedo());
}

TEST (Processor, BandSolo)
{
    VelkvornixAudioProcessor p;
    auto mute = [&] (const char* band) { return plain (p, juce::String (band) + "band_mute"); };
    auto solo = [&] (const char* band) { return plain (p, juce::String (band) + "band_solo"); };

    // Row 5 is lowband_mute.
    p.setParameterByIndex (5, 1.0f); // low muted
    // Soloing mid unmutes mid and mutes the other two bands.
    p.setBandSolo (1, true);
    EXPECT_EQ (mute ("mid"), 0.0f);
    EXPECT_EQ (mute ("low"), 1.0f);
    EXPECT_EQ (mute ("high"), 1.0f);

    // Un-soloing clears every mute, including the low band's earlier manual mute.
    p.setBandSolo (1, false);
    EXPECT_EQ (mute ("low"), 0.0f);
    EXPECT_EQ (mute ("mid"), 0.0f);
    EXPECT_EQ (mute ("high"), 0.0f);

    // Row 69 is midband_solo. Soloing low then clears mid's solo, mutes mid and high, and unmutes
    // low.
    p.setParameterByIndex (69, 1.0f); // mid soloed
    p.setBandSolo (0, true);
    EXPECT_EQ (solo ("mid"), 0.0f);
    EXPECT_EQ (mute ("mid"), 1.0f);
    EXPECT_EQ (mute ("high"), 1.0f);
    EXPECT_EQ (mute ("low"), 0.0f);
    EXPECT_EQ (solo ("low"), 0.0f); // the band's own solo is left to its button

    // Band index 3 is outside the three bands, so the whole state must stay identical, compared as
    // XML.
    auto before = p.parameterState->copyState().createXml()->toString();
    p.setBandSolo (3, true);
    EXPECT_EQ (p.parameterState->copyState().createXml()->toString(), before);
}

TEST (Processor, PasteBusyTimerClearsBusyValue)
{
    VelkvornixAudioProcessor p;
    p.busyValue = true;
    // The callback must clear busyValue and also stop its own timer.
    p.startTimer (VelkvornixAudioProcessor::timerClearPasteBusy, 100);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! (bool) p.busyValue.getValue(); }));
    EXPECT_FALSE (p.isTimerRunning (VelkvornixAudioProcessor::timerClearPasteBusy));

    p.stateLoading = true;
    p.startTimer (VelkvornixAudioProcessor::timerClearStateLoading, 30);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! p.stateLoading; }));
}

TEST (Processor, EditorOpensAtWindowSize)
{
    VelkvornixAudioProcessor p;
    // The caller owns the editor that createEditor returns; it must open at 943 × 589 and be
    // resizable.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 943);
    EXPECT_EQ (editor->getHeight(), 589);
    EXPECT_TRUE (editor->isResizable());
}
