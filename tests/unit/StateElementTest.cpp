/*
 * Tests for how the processor saves and reads its state. getStateInformation writes the XML state
 * element inside a host block: "VC2!", a 4-byte little-endian text length, the UTF-8 text and a 0
 * byte. setStateInformation takes such a block apart and reads the element; setStateFromXml reads
 * an element directly. The tests cover exact output text, round trips, old-version conversion, the
 * in/out lock, malformed attributes, slot-order checks, the snapshot child, corrupt blocks and
 * range clamping. Helpers build blocks and elements by hand and compare the live state as one
 * string. Reading raises stateLoading and starts timers, so tests pump messages until those timers
 * finish.
 */
#include <gtest/gtest.h>
#include "core/VelkvornixAudioProcessor.h"
#include "engine/EffectTypes.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "EditorTestRig.h"
#include "TestHelpers.h"

namespace
{
    using Proc = VelkvornixAudioProcessor;

    juce::MemoryBlock stateOf (Proc& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void setState (Proc& p, const juce::MemoryBlock& block)
    {
        // The size is cast to int for the processor's signature; every block here is far below int
        // range.
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    // A host block built by hand: "VC2!", little-endian length, the text, one 0 byte.
    juce::MemoryBlock blockFor (const juce::String& text)
    {
        juce::MemoryBlock block;
        // The length counts the text only. For "<VELKVORNIX/>" (13 bytes) the block is 4 + 4 + 13
        // + 1 = 22 bytes, with length bytes 13, 0, 0, 0.
        const auto n = (juce::uint32) text.getNumBytesAsUTF8();
        block.append ("VC2!", 4);
        const juce::uint8 len[] = { (juce::uint8) n, (juce::uint8) (n >> 8), (juce::uint8) (n >> 16), (juce::uint8) (n >> 24) };
        block.append (len, 4);
        block.append (text.toRawUTF8(), n);
        // Appending one byte of "" adds its terminating 0.
        block.append ("", 1);
        return block;
    }

    juce::String textOf (const juce::XmlElement& e)
    {
        // One line with no XML header, so the text compares directly with the expected strings and
        // can be fed to blockFor.
        return e.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    }

    float normalised (Proc& p, const juce::String& id)
    {
        return p.parameterState->getParameter (id)->getValue();
    }

    // All 216 normalised values, the slot orders, compare index and preset name.
    juce::String snapshotOfLiveState (Proc& p)
    {
        juce::String s;
        for (int k = 0; k < 216; ++k)
            s << p.parameterIds[k] << '=' << juce::String (normalised (p, p.parameterIds[k]), 9) << ';';
        s << p.lowBandSlotOrder.toString() << ';' << p.midBandSlotOrder.toString() << ';' << p.highBandSlotOrder.toString()
          << ';' << p.compareIndex.toString() << ';' << p.presetNameValue.toString();
        return s;
    }

    // A fresh state element with some attributes replaced or removed (value "" = remove).
    std::unique_ptr<juce::XmlElement> freshElementWith (std::initializer_list<std::pair<const char*, const char*>> changes)
    {
        Proc source;
        // The element comes from a fresh processor, so every attribute and both snapshots start at
        // their defaults.
        auto e = std::make_unique<juce::XmlElement> (source.createStateXml());
        for (auto& [name, value] : changes)
        {
            // An empty value means removal, so these helpers can never set an attribute to the
            // empty string.
            if (juce::String (value).isEmpty())
                e->removeAttribute (name);
            else
                e->setAttribute (name, value);
        }
        return e;
    }

    // Written independently of the code under test: the three defaults the table uses.
    juce::String fixed20 (float v)
    {
        // Only 0, 0.5 and 1 are known here; any other default fails the test instead of letting
        // the expected text silently follow a change in the table.
        if (v == 0.0f) return "0.00000000000000000000";
        if (v == 0.5f) return "0.50000000000000000000";
        if (v == 1.0f) return "1.00000000000000000000";
        ADD_FAILURE() << "unexpected default " << v;
        return {};
    }
}

TEST (StateElement, FreshElementAndHostBlockAreExact)
{
    Proc p;
    const auto& t = *p.parameterTable;

    juce::String values, snapValues;
    for (int k = 0; k < 216; ++k)
    {
        // The top-level values and the two snapshots hold the same 216 defaults; each snapshot
        // then adds its three slot orders.
        values << ' ' << t.ids[k] << "=\"" << fixed20 (t.defaults[k]) << '"';
        snapValues << ' ' << t.ids[k] << "=\"" << fixed20 (t.defaults[k]) << '"';
    }
    snapValues << " slotorder_low=\"12345\" slotorder_mid=\"12345\" slotorder_high=\"12345\"";

    const juce::String expected = "<VELKVORNIX pluginVersion=\"118\" presetName=\"Preset\" lowband_slotorder=\"12345\""
                                  " midband_slotorder=\"12345\" highband_slotorder=\"12345\"" + values
                                + " snapshot_index=\"0\"><snapshot><snap_a" + snapValues + "/><snap_b" + snapValues
                                + "/></snapshot></VELKVORNIX>";

    EXPECT_EQ (textOf (p.createStateXml()), expected);

    const auto block = stateOf (p);
    // The whole block must equal the hand-built one; the lines after it check the layout byte by
    // byte as well.
    EXPECT_EQ (block, blockFor (expected));
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) block.getData(), 4), "VC2!");
    // The length field equals the total size less the 8 header bytes and the trailing 0.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt ((const char*) block.getData() + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (block[block.getSize() - 1], 0);
    EXPECT_FALSE (p.stateLoading); // the writer lowers the flag it raised
}

TEST (StateElement, NumbersKeepTwentyDecimalsAlsoInSnapshots)
{
    Proc p;
    p.setParameterByIndex (8, 17.0f / 28.0f); // lowband_fxslot1: OverDrive
    p.setParameterByIndex (18, 0.3f);         // lowband_fx1knob1
    p.selectSnapshot (1);                     // A now holds these as numbers

    const auto e = p.createStateXml();
    auto* a = e.getChildByName ("snapshot")->getChildByName ("snap_a");
    // The float 17/28 is written at its exact binary value to 20 decimals, as a snapshot holding
    // numbers must show.
    EXPECT_EQ (a->getStringAttribute ("lowband_fxslot1"), "0.60714286565780639648");
    EXPECT_EQ (a->getStringAttribute ("lowband_fx1knob1"), "0.30000001192092895508");
    EXPECT_EQ (a->getStringAttribute ("slotorder_low"), "12345");

    p.selectSnapshot (0);
    const auto e2 = p.createStateXml();
    // After switching back, the top-level attributes carry the same 20-decimal text.
    EXPECT_EQ (e2.getStringAttribute ("lowband_fxslot1"), "0.60714286565780639648");
    EXPECT_EQ (e2.getStringAttribute ("lowband_fx1knob1"), "0.30000001192092895508");
}

TEST (StateElement, RoundTripRestoresAFreshInstanceExactly)
{
    Proc source;
    source.setParameterByIndex (0, 0.25f);
    source.setParameterByIndex (71, 5.0f / 28.0f);
    source.setParameterByIndex (200, 0.75f);
    source.lowBandSlotOrder = 54321;
    source.highBandSlotOrder = 21345;
    // Ampersand, quotes, angle bracket and a non-ASCII letter test XML escaping and UTF-8 in the
    // preset name.
    source.presetNameValue = "Bright & \"loud\" <é>";
    source.selectSnapshot (1);           // A holds the edits, B (defaults) is live
    // These edits to the live B are not yet stored in B, so the live state differs from both
    // snapshots.
    source.setParameterByIndex (1, 0.125f);
    source.midBandSlotOrder = 13245;

    const auto saved = stateOf (source);

    Proc restored;
    setState (restored, saved);

    EXPECT_EQ (snapshotOfLiveState (restored), snapshotOfLiveState (source));
    // A second save equal to the first, byte for byte, shows that reading dropped and added
    // nothing.
    EXPECT_EQ (stateOf (restored), saved); // get-set-get is byte-identical

    // the snapshots came along: switching back gives A's edits and slot orders
    restored.selectSnapshot (0);
    source.selectSnapshot (0);
    EXPECT_EQ (snapshotOfLiveState (restored), snapshotOfLiveState (source));
    EXPECT_EQ ((int) restored.lowBandSlotOrder.getValue(), 54321);
    EXPECT_EQ (normalised (restored, "lowband_input"), 0.25f);
}

TEST (StateElement, ReadingOwnStateChangesNothingAndTimersFollow)
{
    Proc p;
    p.setParameterByIndex (3, 0.7f);
    // The undo-grouping timer is waited out so the edit's transaction is closed before the history
    // is cleared.
    velktest::pumpUntil ([&] { return ! p.isTimerRunning (Proc::timerBeginUndoTransaction); });
    p.undoManager->clearUndoHistory();

    const auto before = snapshotOfLiveState (p);
    // busyValue is raised by hand so the test can watch the resend timer clear it.
    p.busyValue = true;
    setState (p, stateOf (p));

    EXPECT_EQ (snapshotOfLiveState (p), before);
    // Reading a state equal to the live one records no undo step.
    EXPECT_FALSE (p.undoManager->canUndo());
    EXPECT_TRUE (p.stateLoading);
    EXPECT_TRUE (p.isTimerRunning (Proc::timerResendSlotParameters));
    EXPECT_TRUE (p.isTimerRunning (Proc::timerClearStateLoading));

    // timer 0 (80 ms) re-sends and clears the busy value; timer 2 (300 ms) lowers the loading flag
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! (bool) p.busyValue.getValue(); }));
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! p.stateLoading; }));
    EXPECT_FALSE (p.isTimerRunning (Proc::timerResendSlotParameters));
    EXPECT_FALSE (p.isTimerRunning (Proc::timerClearStateLoading));
}

TEST (StateElement, ForeignOrNullElementOnlyRaisesTheLoadingFlag)
{
    Proc p;
    p.setParameterByIndex (0, 0.9f);
    const auto before = snapshotOfLiveState (p);

    juce::XmlElement preset ("Preset");
    preset.setAttribute ("lowband_input", "0.1");

    for (const juce::XmlElement* e : { (const juce::XmlElement*) &preset, (const juce::XmlElement*) nullptr })
    {
        // A foreign tag or a null element applies nothing and starts no resend, but the loading
        // flag still rises and its timer still lowers it.
        p.setStateFromXml (e);
        EXPECT_EQ (snapshotOfLiveState (p), before);
        EXPECT_TRUE (p.stateLoading);
        EXPECT_FALSE (p.isTimerRunning (Proc::timerResendSlotParameters));
        EXPECT_TRUE (velktest::pumpUntil ([&] { return ! p.stateLoading; }));
    }

    // the tag is compared without regard to case
    auto lower = freshElementWith ({ { "lowband_input", "0.2" } });
    lower->setTagName ("velkvornix");
    p.setStateFromXml (lower.get());
    EXPECT_EQ (normalised (p, "lowband_input"), 0.2f);
}

TEST (StateElement, OldVersionsGetOverDriveKnob5)
{
    // The OverDrive type as a saved state writes it: the float 17/28 at 20 decimals.
    const juce::String overDrive = juce::String (17.0f / 28.0f, 20);

    struct Case { const char* version; bool converted; };
    // The version strings that convert are listed case by case; a missing version converts too.
    const Case cases[] = { { "105", true }, { "1050", true }, { "1", true }, { "99", true }, { "", true },
                           { "106", false }, { "1051", false }, { "118", false } };

    for (auto& c : cases)
    {
        auto e = freshElementWith ({ { "pluginVersion", c.version },
                                     { "lowband_fxslot2", overDrive.toRawUTF8() }, { "lowband_fx2knob5", "0" },
                                     { "midband_fxslot1", "0.5" },                 { "midband_fx1knob5", "0" }, // another effect
                                     { "masterfx_type", overDrive.toRawUTF8() },   { "masterfx_knob5", "0" },
                                     { "highband_fxslot5", overDrive.toRawUTF8() }, { "highband_fx5knob5", "0.25" } });
        // Each case uses a fresh processor so that no earlier read carries over.
        Proc p;
        p.setStateFromXml (e.get());
        const float expected = c.converted ? 1.0f : 0.0f;
        EXPECT_EQ (normalised (p, "lowband_fx2knob5"), expected) << c.version;
        EXPECT_EQ (normalised (p, "masterfx_knob5"), expected) << c.version;
        // The mid band's knob5 belongs to another effect type and stays at 0.
        EXPECT_EQ (normalised (p, "midband_fx1knob5"), 0.0f) << c.version;
        EXPECT_EQ (normalised (p, "highband_fx5knob5"), 0.25f) << c.version; // not at 0: kept
    }
}

TEST (StateElement, LockKeepsItsSixValues)
{
    const char* locked[] = { "master_input", "master_output", "master_pan", "master_limit", "master_bypass" };

    auto e = freshElementWith ({ { "master_input", "0.1" }, { "master_output", "0.2" }, { "master_pan", "0.3" },
                                 { "master_limit", "1" }, { "master_bypass", "1" }, { "master_width", "0.9" },
                                 { "inout_lock", "0" }, { "lowband_input", "0.7" } });

    Proc p;
    // Index 215 is inout_lock; the lock is on before the read.
    p.setParameterByIndex (215, 1.0f);
    ASSERT_TRUE (p.inoutLockOn.load());
    p.setStateFromXml (e.get());

    for (auto id : locked)
        EXPECT_EQ (normalised (p, id), p.parameterTable->defaults[p.parameterIds.indexOf (id)]) << id;
    EXPECT_EQ (normalised (p, "inout_lock"), 1.0f);
    EXPECT_EQ (normalised (p, "master_width"), 0.9f);
    EXPECT_EQ (normalised (p, "lowband_input"), 0.7f);

    // with the lock off, a state that turns it on still applies all its values
    Proc q;
    auto on = freshElementWith ({ { "master_input", "0.1" }, { "master_bypass", "1" }, { "inout_lock", "1" } });
    q.setStateFromXml (on.get());
    EXPECT_EQ (normalised (q, "master_input"), 0.1f);
    EXPECT_EQ (normalised (q, "master_bypass"), 1.0f);
    EXPECT_TRUE (q.inoutLockOn.load());
}

TEST (StateElement, MissingAndMalformedAttributes)
{
    Proc p;
    p.presetNameValue = "Mine";
    p.setParameterByIndex (0, 0.9f);
    p.setParameterByIndex (1, 0.9f);
    p.midBandSlotOrder = 54321;
    p.highBandSlotOrder = 54321;
    // Storing makes the snapshots differ from the defaults, so any unwanted replacement would show
    // in the comparison.
    p.storeCurrentIntoActiveSnapshot();
    const auto snapshotsBefore = p.snapshotTree.createXml()->toString();

    // no child element: the snapshots stay; no snapshot_index: A
    auto e = freshElementWith ({ { "presetName", "" }, { "lowband_slotorder", "" }, { "midband_slotorder", "abc" },
                                 { "lowband_input", "" }, { "lowband_width", "nan" }, { "lowband_pan", "inf" },
                                 { "lowband_output", "-1e400" }, { "lowband_limit", "1e39" }, { "lowband_mute", "0.5xyz" },
                                 { "snapshot_index", "" } });
    // With the snapshot child removed, the stored snapshots must survive the read.
    e->deleteAllChildElements();
    // compareIndex is set to 1 so that a missing snapshot_index visibly falls back to 0.
    p.compareIndex = 1;
    p.setStateFromXml (e.get());

    // A missing preset name reads as empty, not the previous "Mine".
    EXPECT_EQ (p.presetNameValue.toString(), "");
    EXPECT_EQ ((int) p.lowBandSlotOrder.getValue(), 12345);
    EXPECT_EQ ((int) p.midBandSlotOrder.getValue(), 12345); // not a number: not an order either
    EXPECT_EQ ((int) p.compareIndex.getValue(), 0);
    EXPECT_EQ (p.snapshotTree.createXml()->toString(), snapshotsBefore);

    // missing and non-finite values read as 0; a leading number is taken
    for (auto id : { "lowband_input", "lowband_width", "lowband_pan", "lowband_output", "lowband_limit" })
        EXPECT_EQ (normalised (p, id), 0.0f) << id;
    // "0.5xyz" yields its leading number, 0.5.
    EXPECT_EQ (normalised (p, "lowband_mute"), 0.5f);

    for (int k = 0; k < 216; ++k)
        EXPECT_TRUE (std::isfinite (p.parameterState->getRawParameterValue (p.parameterIds[k])->load())) << k;
}

// A damaged or hand-edited slot order is read as 12345, from the state and from a snapshot, with
// no editor open: the engine, the values and the next saved state agree, and a valid order stays.
TEST (StateElement, SlotOrdersThatAreNotTheFiveSlotsBecome12345)
{
    // Only a permutation of the digits 1..5 is kept. "11111" repeats a slot, "99999" names none,
    // "0" is too short and "12344" lacks slot 5.
    const struct { const char* stored; int expected; } cases[] = {
        { "11111", 12345 }, { "99999", 12345 }, { "0", 12345 }, { "12344", 12345 }, { "54321", 54321 }
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        Proc p;
        auto e = freshElementWith ({ { "lowband_slotorder", c.stored }, { "midband_slotorder", c.stored },
                                     { "highband_slotorder", c.stored } });
        // snap_b gets the same code so the later switch reads it from a snapshot as well.
        auto* snapB = e->getChildByName ("snapshot")->getChildByName ("snap_b");
        for (auto* id : { "slotorder_low", "slotorder_mid", "slotorder_high" })
            snapB->setAttribute (id, c.stored);

        // The element goes through the host-block path, as a host would deliver it.
        setState (p, blockFor (textOf (*e)));

        // Checks that the stored order value and the engine's band code both hold the expected
        // order.
        auto agree = [&] (const char* when)
        {
            for (int band = 0; band < 3; ++band)
            {
                EXPECT_EQ (velktest::slotOrderValue (p, band).toString().getIntValue(), c.expected) << when << " band " << band;
                EXPECT_EQ (p.engine->getBand (band).getSlotOrderCode(), c.expected) << when << " band " << band;
            }
        };

        agree ("after the read");

        const auto saved = stateOf (p);
        // The saved block is read back to check the orders that were written.
        auto written = VelkVORNIX_StateElement::readHostBlock (saved.getData(), (int) saved.getSize());
        ASSERT_NE (written, nullptr);
        for (auto* id : { "lowband_slotorder", "midband_slotorder", "highband_slotorder" })
            EXPECT_EQ (written->getStringAttribute (id), juce::String (c.expected)) << id;

        p.selectSnapshot (1); // "0" there keeps the current order
        agree ("after switching to B");
    }
}

namespace
{
    // The output of a fresh processor that has read a state whose low band holds an effect in
    // slot 2 and nothing else, under the given stored slot order.
    std::vector<float> outputAfterReading (const char* storedOrder, int slot2Type)
    {
        Proc source;
        // Low band, slot 2; the type is normalised by 28, its top value.
        source.setParameterByIndex (ParameterTable::slotTypeRow (0, 2), (float) slot2Type / 28.0f);
        auto e = source.createStateXml();
        e.setAttribute ("lowband_slotorder", storedOrder);

        Proc p;
        setState (p, blockFor (textOf (e)));
        // Playback is prepared only after the read, so the engine starts from the read order.
        p.prepareToPlay (44100.0, 512);

        std::vector<float> out;
        juce::MidiBuffer midi;
        for (int block = 0; block < 8; ++block)
        {
            auto buffer = velktest::makeSine (2, 512, 150.0f, 44100.0);
            p.processBlock (buffer, midi);
            // Only channel 0 is collected over the 8 blocks of a 150 Hz sine.
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + 512);
        }
        return out;
    }
}

TEST (StateElement, DamagedSlotOrderSoundsLikeTheDefaultOrder)
{
    const auto withDefaultOrder = outputAfterReading ("12345", velk::fxOverDrive);
    // The effect must change the output, or an equal output from a damaged order would prove
    // nothing.
    ASSERT_FALSE (withDefaultOrder == outputAfterReading ("12345", velk::fxNone)); // the effect is heard

    for (auto* code : { "11111", "99999", "0" })
        EXPECT_TRUE (outputAfterReading (code, velk::fxOverDrive) == withDefaultOrder) << code;
}

TEST (StateElement, OnlyAProperSnapshotChildReplacesTheSnapshots)
{
    Proc p;
    p.setParameterByIndex (0, 0.9f);
    p.storeCurrentIntoActiveSnapshot();
    const auto before = p.snapshotTree.createXml()->toString();

    auto withFirstChild = [] (juce::XmlElement* child)
    {
        auto e = freshElementWith ({});
        // Inserting at index 0 puts the test child ahead of the fresh element's own snapshot
        // child. The cases expect that child alone to decide, so even a proper snapshot behind it
        // goes unused.
        e->insertChildElement (child, 0);
        return e;
    };

    // A snapshot child with snap_a but no snap_b.
    auto noSnapB = new juce::XmlElement ("snapshot");
    noSnapB->createNewChildElement ("snap_a")->setAttribute ("lowband_input", "0.1");
    // Unlike the root tag, the child tag must match in case.
    auto otherTag = new juce::XmlElement ("Snapshot");
    otherTag->createNewChildElement ("snap_a");
    otherTag->createNewChildElement ("snap_b");

    for (auto* child : { new juce::XmlElement ("foo"), noSnapB, otherTag })
    {
        auto e = withFirstChild (child);
        p.setStateFromXml (e.get());
        EXPECT_EQ (p.snapshotTree.createXml()->toString(), before) << child->getTagName();
    }

    // a proper child is taken as it stands; unreadable numbers in it read as 0 when applied
    auto e = freshElementWith ({});
    auto* snapB = e->getChildByName ("snapshot")->getChildByName ("snap_b");
    // The proper child is stored as written; "nan" becomes 0 only when B is applied.
    snapB->setAttribute ("lowband_input", "nan");
    snapB->setAttribute ("lowband_width", "0.375");
    p.setStateFromXml (e.get());
    p.selectSnapshot (1);
    EXPECT_EQ (normalised (p, "lowband_input"), 0.0f);
    EXPECT_EQ (normalised (p, "lowband_width"), 0.375f);
}

TEST (StateElement, CorruptBlocksChangeNothingAndNeverCrash)
{
    Proc p;
    p.setParameterByIndex (0, 0.9f);
    p.lowBandSlotOrder = 32145;
    const auto before = snapshotOfLiveState (p);
    const auto good = stateOf (p);

    // The reads must not take other's values; any change from before would show.
    Proc other; // a valid state that differs everywhere it matters
    other.setParameterByIndex (0, 0.1f);
    const auto otherBlock = stateOf (other);

    std::vector<juce::MemoryBlock> blocks;
    blocks.emplace_back();                                            // empty
    blocks.emplace_back (good.getData(), 8);                          // header only
    blocks.emplace_back (blockFor ("<VELKVORNIX/>").getData(), 8);
    {
        auto b = otherBlock; b[0] = 'X'; blocks.push_back (b);        // wrong magic
    }
    // 0x80000000 and 0xffffffff are negative when read as signed 32-bit lengths.
    for (juce::uint32 len : { 0u, 0x80000000u, 0xffffffffu })        // length 0 or negative
    {
        auto b = otherBlock;
        // The length is written least-significant byte first, as the header holds it.
        for (int i = 0; i < 4; ++i) b[4 + (size_t) i] = (char) (len >> (8 * i));
        blocks.push_back (b);
    }
    // A cut at 9 leaves the header plus one byte of text; the others cut inside the text or just
    // before its end.
    for (size_t cut : { (size_t) 9, (size_t) 20, (size_t) 300, otherBlock.getSize() / 2, otherBlock.getSize() - 40, otherBlock.getSize() - 3 })
        blocks.emplace_back (otherBlock.getData(), cut);              // truncated anywhere

    // The fixed seed makes the garbage the same on every run; the bytes are 1..255, so no 0 ends
    // the text early.
    juce::Random rng (42);
    for (int i = 0; i < 20; ++i)                                      // garbage after a valid header
    {
        juce::MemoryBlock b (otherBlock.getData(), 8);
        for (int j = 0; j < 200 + i * 50; ++j)
            b.append (juce::String::charToString ((juce::juce_wchar) (rng.nextInt (255) + 1)).toRawUTF8(), 1);
        blocks.push_back (b);
    }

    // 200000 nested open tags with no closing tags.
    blocks.push_back (blockFor (juce::String::repeatedString ("<VELKVORNIX>", 200000)));                               // nesting far beyond any state
    // Two entities that refer to each other, so expanding either never ends.
    blocks.push_back (blockFor ("<!DOCTYPE x [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]><VELKVORNIX lowband_input=\"&a;\"/>"));
    blocks.push_back (blockFor ("not xml at all"));
    blocks.push_back (blockFor ("<VELKVORNIX lowband_input=\"0.1\" "));  // start tag cut off

    for (size_t i = 0; i < blocks.size(); ++i)
    {
        setState (p, blocks[i]);
        EXPECT_EQ (snapshotOfLiveState (p), before) << "block " << i;
        // The flag stays low because these blocks are rejected before the reader runs.
        EXPECT_FALSE (p.stateLoading) << "block " << i; // ignored before the reader
        EXPECT_FALSE (p.isTimerRunning (Proc::timerClearStateLoading)) << "block " << i;
    }

    // Null data with a nonzero size changes nothing.
    p.setStateInformation (nullptr, 100);
    EXPECT_EQ (snapshotOfLiveState (p), before);

    // a block without its trailing 0 byte still holds the whole text
    auto noTerminator = otherBlock;
    // Dropping the 0 byte leaves the length field and the full text intact, so other's 0.1 is
    // still read.
    noTerminator.setSize (otherBlock.getSize() - 1);
    setState (p, noTerminator);
    EXPECT_EQ (normalised (p, "lowband_input"), 0.1f);
}

TEST (StateElement, AutomatedValueIsOverwrittenByAnEqualStateValue)
{
    Proc p;
    const auto saved = stateOf (p); // lowband_input at 0.5

    // automation moves the parameter; the parameter state's tree has not caught up yet
    p.getParameters()[0]->setValueNotifyingHost (0.9f);
    // The saved 0.5 must replace the automated 0.9, even though the tree may still show 0.5 as
    // unchanged.
    setState (p, saved);
    EXPECT_EQ (normalised (p, "lowband_input"), 0.5f);
}

// A value outside 0..1, from a state or a snapshot, is clamped when it is read: the parameter, its
// tree and the undo history all hold the clamped value (the parameter clamped by itself before,
// but the tree and the undo history kept the value as written).
TEST (StateElement, ValuesOutsideTheRangeAreClampedWhenRead)
{
    struct Case { const char* id; const char* text; double plain; };
    // plain is the value in the parameter's own range. For an effect type, 1.5 clamps to 1
    // normalised, i.e. 28.
    const Case cases[] = {
        { "lowband_input", "1.5", 1.0 },
        { "lowband_width", "-0.5", 0.0 },
        { "midband_fx2knob3", "17", 1.0 },
        { "lowband_fxslot1", "1.5", 28.0 }, // an effect type: its range is 0..28
        { "masterfx_type", "-3", 0.0 },
        { "highband_slotonoff5", "0.25", 0.25 }, // inside the range: as written
    };

    const auto treeValue = [] (Proc& p, const char* id) { return (double) p.parameterState->getParameterAsValue (id).getValue(); };

    for (bool viaSnapshot : { false, true })
    {
        Proc p;
        p.setParameterByIndex (p.parameterIds.indexOf ("lowband_width"), 0.75f); // so that 0 is a change
        // A new transaction makes the read its own undo step, separate from the lowband_width
        // edit.
        p.undoManager->beginNewTransaction();

        if (viaSnapshot)
        {
            auto b = p.snapshotTree.getChildWithName ("snap_b");
            for (auto& c : cases)
                b.setProperty (c.id, c.text, nullptr); // text, as read back from a state
            p.selectSnapshot (1);
        }
        else
        {
            // The same six cases, applied as attributes of a fresh element.
            std::initializer_list<std::pair<const char*, const char*>> changes = {
                { cases[0].id, cases[0].text }, { cases[1].id, cases[1].text }, { cases[2].id, cases[2].text },
                { cases[3].id, cases[3].text }, { cases[4].id, cases[4].text }, { cases[5].id, cases[5].text } };
            auto e = freshElementWith (changes);
            p.setStateFromXml (e.get());
        }

        for (auto& c : cases)
        {
            EXPECT_EQ (p.parameterState->getRawParameterValue (c.id)->load(), (float) c.plain) << c.id << (viaSnapshot ? " (snapshot)" : "");
            EXPECT_EQ (treeValue (p, c.id), (double) (float) c.plain) << c.id << (viaSnapshot ? " (snapshot)" : "");
        }

        // what the undo history recorded is the clamped value
        ASSERT_TRUE (p.undoManager->undo());
        // Undo puts lowband_input back at its default 0.5, so the read's whole step is undone.
        EXPECT_EQ (treeValue (p, "lowband_input"), 0.5);
        // Redo must restore the clamped values, not the text as written.
        ASSERT_TRUE (p.undoManager->redo());
        for (auto& c : cases)
            EXPECT_EQ (treeValue (p, c.id), (double) (float) c.plain) << c.id << " after redo";
    }
}
