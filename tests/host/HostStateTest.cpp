/*
 * Tests saving and restoring the plug-in's state through a hosted VST3 instance. componentState
 * pulls the plug-in component's bytes out of the host's binary XML record, and stateOf captures
 * one instance's whole record. The first test edits four parameters and saves. It then checks the
 * byte layout and XML text of the component data, and restores into the same instance and into a
 * fresh one, comparing values and the re-saved bytes. The second test feeds cut-off component data
 * back and expects the parameters to keep their current values.
 */
#include <gtest/gtest.h>
#include "HostHarness.h"
#include "TestHelpers.h"

namespace
{
    // What the plug-in's component wrote, out of the hosting layer's own state record.
    juce::MemoryBlock componentState (const juce::MemoryBlock& hostState)
    {
        juce::MemoryBlock component;
        // getXmlFromBinary yields null when the block is not JUCE binary XML, so an unreadable
        // record, or one without an IComponent child, gives an empty block rather than a crash.
        if (auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* c = head->getChildByName ("IComponent"))
                component.fromBase64Encoding (c->getAllSubText());
        return component;
    }

    juce::MemoryBlock stateOf (juce::AudioPluginInstance& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }
}

TEST (HostState, SavedStateRestoresTheInstanceAndAFreshOne)
{
    auto plugin = velkhost::load();
    ASSERT_NE (plugin, nullptr);
    auto own = velkhost::ownParameters (*plugin);

    // Each pair is a row of ownParameters and a normalized value; row 0 is the one whose text
    // later appears as lowband_input.
    const std::pair<int, float> edits[] = { { 0, 0.25f }, { velkhost::slotTypeRow (1, 1), velkhost::typeValue (5) },
                                            { velkhost::masterEqOnRow, 0.75f }, { velkhost::inoutLockRow, 1.0f } };
    for (auto [index, value] : edits)
        own[index]->setValueNotifyingHost (value);

    const auto saved = stateOf (*plugin);

    // the client's VST2-compatible envelope: a 16-byte "VstW" header, the 160-byte "CcnK" bank
    // record, then our block ("VC2!", length, text, 0 byte) followed by the client's private data
    const auto component = componentState (saved);
    // 184 is 16 header bytes plus 160 bank bytes plus the 4-byte tag and 4-byte length of our
    // block: the smallest size with any text in it.
    ASSERT_GT (component.getSize(), 184u);
    const auto* bytes = (const char*) component.getData();
    EXPECT_EQ (juce::String::fromUTF8 (bytes, 4), "VstW");
    EXPECT_EQ (juce::String::fromUTF8 (bytes + 16, 4), "CcnK");
    // 16 + 160 = 176, the offset where our block begins.
    const auto* block = bytes + 176;
    EXPECT_EQ (juce::String::fromUTF8 (block, 4), "VC2!");
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (block + 4);
    // 184 + textLength is the index of the terminating zero byte, so it must lie below the size
    // before block[8 + textLength] is read.
    ASSERT_LT ((size_t) textLength + 184, component.getSize());
    EXPECT_EQ (block[8 + textLength], 0);
    const auto text = juce::String::fromUTF8 (block + 8, textLength);
    EXPECT_TRUE (text.startsWith ("<VELKVORNIX pluginVersion=\"118\" presetName=\"Preset\" lowband_slotorder=\"12345\"")) << text.substring (0, 120);
    EXPECT_TRUE (text.contains (" lowband_input=\"0.25000000000000000000\""));
    EXPECT_TRUE (text.endsWith ("</snapshot></VELKVORNIX>"));

    // change a value, restore, and the saved value is back
    own[0]->setValueNotifyingHost (0.9f);
    // own[0] was moved to 0.9 first, so a restore that did nothing would fail the check below.
    plugin->setStateInformation (saved.getData(), (int) saved.getSize());
    // The message loop is pumped until the restored value shows, rather than checked at once.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return own[0]->getValue() == 0.25f; })) << own[0]->getValue();

    // a fresh instance restored from the saved state shows the same values and saves the same bytes
    auto fresh = velkhost::load();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (saved.getData(), (int) saved.getSize());
    auto freshOwn = velkhost::ownParameters (*fresh);

    EXPECT_TRUE (velktest::pumpUntil ([&] {
        // Only the plug-in's own 216 rows are compared; the extra parameters the hosting layer
        // adds are not.
        for (int k = 0; k < 216; ++k)
            if (freshOwn[k]->getValue() != own[k]->getValue())
                return false;
        return true;
    }));

    for (auto [index, value] : edits)
        EXPECT_NEAR (freshOwn[index]->getValue(), value, 1e-6f) << index;

    // Only the component part is compared byte for byte, not the whole host record around it.
    EXPECT_EQ (componentState (stateOf (*fresh)), component);
}

TEST (HostState, TruncatedStateLeavesTheInstanceAlone)
{
    auto plugin = velkhost::load();
    ASSERT_NE (plugin, nullptr);
    auto own = velkhost::ownParameters (*plugin);
    // The saved state holds 0.3 and the live value becomes 0.6, so an accepted restore would show
    // 0.3 and a rejected one leaves 0.6.
    own[1]->setValueNotifyingHost (0.3f);
    const auto component = componentState (stateOf (*plugin));
    ASSERT_GT (component.getSize(), 1000u);
    own[1]->setValueNotifyingHost (0.6f);

    // cut inside the element's start tag right after a whole attribute, and in the middle
    const auto text = juce::String::fromUTF8 ((const char*) component.getData() + 184, 2000);
    // indexOf gives the text offset of "lowband_pan=", so the cut ends just after the previous
    // attribute; on a miss indexOf returns -1, giving 183 and failing the next assert.
    const auto afterWidth = (size_t) (184 + text.indexOf ("lowband_pan="));
    ASSERT_GT (afterWidth, 184u);

    for (size_t cut : { afterWidth, component.getSize() / 2 })
    {
        // The wrapper uses the same tag names componentState reads, but carries only the first cut
        // bytes of the component data.
        juce::XmlElement head ("VST3PluginState");
        head.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock (component.getData(), cut).toBase64Encoding());
        juce::MemoryBlock truncated;
        juce::AudioProcessor::copyXmlToBinary (head, truncated);

        plugin->setStateInformation (truncated.getData(), (int) truncated.getSize());
        // Fifty rounds of messages let any deferred restore land before the values are checked.
        velktest::pumpMessages (50);
        EXPECT_EQ (own[1]->getValue(), 0.6f) << cut;
        // Row 0 was never edited, so it must still hold its default 0.5.
        EXPECT_EQ (own[0]->getValue(), 0.5f) << cut;
    }
}
