// What a host or a file can throw at the built plug-in, through JUCE's VST3 hosting: random
// automation of all 216 parameters between sub-blocks at every sample rate and block size,
// NaN and Inf input, and broken, random and hostile state blocks and preset texts. The output is
// always finite, and a state the plug-in cannot read leaves the instance exactly as it was.
// Every run is seeded, so a failure repeats.

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>
#include "AudioBlocks.h"
#include "HostHarness.h"
#include "TestHelpers.h"

namespace
{
    using velkhost::numParameters, velkhost::slotTypeRow, velkhost::slotKnobRow, velkhost::bandLimitRow,
          velkhost::masterTypeRow, velkhost::masterKnobRow, velkhost::masterEqOnRow, velkhost::masterLimitRow,
          velkhost::inoutLockRow, velkhost::typeValue;
    using velktest::fillNoise, velktest::firstNonFinite;

    // Switches that silence or skip the whole path are kept mostly off, so effects keep running.
    constexpr int pathSwitchRows[] = { velkhost::bandMuteRow (0), velkhost::bandBypassRow (0), velkhost::bandMuteRow (1),
                                       velkhost::bandBypassRow (1), velkhost::bandMuteRow (2), velkhost::bandBypassRow (2),
                                       velkhost::masterBypassRow };

    juce::String slotTypesText (const juce::Array<juce::AudioProcessorParameter*>& params)
    {
        juce::String text;
        for (int band = 0; band < 3; ++band)
            for (int slot = 1; slot <= 5; ++slot)
                text << juce::roundToInt (params[slotTypeRow (band, slot)]->getValue() * 28.0f) << " ";
        return text << "master " << juce::roundToInt (params[masterTypeRow]->getValue() * 28.0f);
    }

    // ------------------------------------------------------------------------------------------
    // State blocks, from the outside in: the host's record (XML with the component's state in
    // base64), JUCE's VST2-compatible envelope ("VstW" header and "CcnK" bank record, 176 bytes),
    // and the plug-in's own block ("VC2!", length, XML text, a 0 byte).

    constexpr size_t envelopeBytes = 176;

    juce::MemoryBlock hostRecord (const juce::MemoryBlock& component)
    {
        juce::XmlElement head ("VST3PluginState");
        head.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
        juce::MemoryBlock record;
        juce::AudioProcessor::copyXmlToBinary (head, record);
        return record;
    }

    juce::MemoryBlock componentOf (const juce::MemoryBlock& record)
    {
        juce::MemoryBlock component;
        if (auto head = juce::AudioProcessor::getXmlFromBinary (record.getData(), (int) record.getSize()))
            if (auto* c = head->getChildByName ("IComponent"))
                component.fromBase64Encoding (c->getAllSubText());
        return component;
    }

    juce::MemoryBlock hostStateOf (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock record;
        plugin.getStateInformation (record);
        return record;
    }

    // The plug-in's block inside a well-formed envelope (the header and bank record of a state
    // the plug-in wrote, with the chunk size patched).
    juce::MemoryBlock inEnvelope (const juce::MemoryBlock& savedComponent, const juce::MemoryBlock& chunk)
    {
        juce::MemoryBlock component (savedComponent.getData(), envelopeBytes);
        auto* bytes = static_cast<juce::uint8*> (component.getData());
        const auto size = (juce::uint32) chunk.getSize();
        const auto bankSize = size + 152u;

        for (int i = 0; i < 4; ++i)
        {
            bytes[16 + 4 + i] = (juce::uint8) (bankSize >> (24 - 8 * i)); // bank byteSize, big-endian
            bytes[envelopeBytes - 4 + i] = (juce::uint8) (size >> (24 - 8 * i)); // chunk size
        }

        component.append (chunk.getData(), chunk.getSize());
        return component;
    }

    juce::MemoryBlock pluginBlock (const juce::MemoryBlock& text, juce::uint32 magic = 0x21324356, std::optional<juce::uint32> length = {})
    {
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt ((int) length.value_or ((juce::uint32) text.getSize()));
        out.write (text.getData(), text.getSize());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock utf8 (const juce::String& s) { return { s.toRawUTF8(), s.getNumBytesAsUTF8() }; }

    // The XML text of the plug-in's block in a saved component state.
    juce::String pluginText (const juce::MemoryBlock& component)
    {
        if (component.getSize() < envelopeBytes + 9)
            return {};
        const auto* block = static_cast<const char*> (component.getData()) + envelopeBytes;
        const auto length = (int) juce::ByteOrder::littleEndianInt (block + 4);
        return juce::String::fromUTF8 (block + 8, juce::jmin (length, (int) (component.getSize() - envelopeBytes - 8)));
    }

    juce::MemoryBlock randomBytes (juce::Random& random, size_t n)
    {
        juce::MemoryBlock b (n);
        random.fillBitsRandomly (b.getData(), n);
        return b;
    }
}

// Parameters jump between sub-blocks of every host block, every parameter now and then, while
// the host moves through sample rates and block sizes with prepareToPlay between them.
TEST (Robustness, RandomAutomationAcrossRatesAndBlockSizesStaysFinite)
{
    auto plugin = velkhost::load (48000.0, 512);
    ASSERT_NE (plugin, nullptr);
    auto params = velkhost::ownParameters (*plugin);
    ASSERT_EQ (params.size(), numParameters);

    struct Segment { double rate; int block; };
    const Segment segments[] = { { 44100.0, 512 }, { 22050.0, 1 },    { 192000.0, 8192 }, { 48000.0, 7 },
                                 { 96000.0, 4096 }, { 88200.0, 333 }, { 22050.0, 8192 },  { 176400.0, 64 },
                                 { 32000.0, 2048 }, { 192000.0, 1 },  { 48000.0, 128 },   { 96000.0, 1000 } };

    juce::Random random (20240611);
    juce::MidiBuffer midi;
    float loudest = 0.0f;

    for (const auto& segment : segments)
    {
        plugin->releaseResources();
        plugin->prepareToPlay (segment.rate, segment.block);

        juce::AudioBuffer<float> buffer (2, segment.block);
        const int totalSamples = juce::jmax (2 * segment.block, juce::jmin ((int) (0.12 * segment.rate), 30000));

        for (int done = 0; done < totalSamples; done += segment.block)
        {
            fillNoise (buffer, 0, segment.block, random);

            // every parameter moves at the start of a segment and every 16th block
            if (done == 0 || random.nextInt (16) == 0)
                for (auto* p : params)
                    p->setValue (random.nextFloat());

            for (int start = 0; start < segment.block;)
            {
                const int n = juce::jmin (segment.block - start, 1 + random.nextInt (segment.block));

                for (int m = random.nextInt (6); --m >= 0;)
                    params[random.nextInt (numParameters)]->setValue (random.nextFloat());

                for (int row : pathSwitchRows)
                    if (random.nextInt (4) == 0)
                        params[row]->setValue (random.nextInt (8) == 0 ? 1.0f : 0.0f);

                float* channels[] = { buffer.getWritePointer (0, start), buffer.getWritePointer (1, start) };
                juce::AudioBuffer<float> sub (channels, 2, n);
                plugin->processBlock (sub, midi);

                const int bad = firstNonFinite (sub, 0, n);
                ASSERT_LT (bad, 0) << segment.rate << " Hz, blocks of " << segment.block << ": sample " << done + start + bad
                                   << " is " << sub.getSample (0, bad) << " / " << sub.getSample (1, bad)
                                   << "; slot types " << slotTypesText (params);

                loudest = juce::jmax (loudest, sub.getMagnitude (0, n));
                start += n;
            }
        }
    }

    RecordProperty ("loudest", juce::String (loudest).toStdString());
}

// NaN and Inf in the input never reach the output, nor stay in a filter: the output is finite
// throughout and the signal still comes through afterwards.
TEST (Robustness, NonFiniteInputRecovers)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();

    struct Patch
    {
        const char* name;
        std::vector<std::pair<int, float>> values;
    };

    const Patch patches[] = {
        { "default", {} },
        { "busy",
          { { slotTypeRow (0, 1), typeValue (18) }, { slotTypeRow (0, 2), typeValue (1) },   // Compressor, Delay
            { slotTypeRow (1, 1), typeValue (5) },  { slotTypeRow (1, 2), typeValue (7) },   // Chorus, Phaser
            { slotTypeRow (1, 3), typeValue (21) }, { slotTypeRow (2, 1), typeValue (17) },  // HPLP, OverDrive
            { slotTypeRow (2, 2), typeValue (3) },  { masterTypeRow, typeValue (4) },        // PingPong, Reverb
            { slotKnobRow (0, 2, 2), 0.9f }, { slotKnobRow (2, 2, 3), 0.9f }, { masterKnobRow + 1, 0.9f },
            { masterEqOnRow, 1.0f }, { masterLimitRow, 1.0f }, { bandLimitRow (0), 1.0f }, { bandLimitRow (2), 1.0f } } },
    };

    using Spoil = void (*) (juce::AudioBuffer<float>&);
    const std::pair<const char*, Spoil> spoilers[] = {
        { "scattered NaN and Inf", [] (juce::AudioBuffer<float>& b)
          {
              b.setSample (0, 3, nan);
              b.setSample (1, 40, inf);
              b.setSample (0, 100, -inf);
              b.setSample (1, 200, nan);
          } },
        { "a block of NaN", [] (juce::AudioBuffer<float>& b)
          {
              for (int ch = 0; ch < 2; ++ch)
                  juce::FloatVectorOperations::fill (b.getWritePointer (ch), nan, b.getNumSamples());
          } },
        { "a block of +Inf and -Inf", [] (juce::AudioBuffer<float>& b)
          {
              juce::FloatVectorOperations::fill (b.getWritePointer (0), inf, b.getNumSamples());
              juce::FloatVectorOperations::fill (b.getWritePointer (1), -inf, b.getNumSamples());
          } },
    };

    for (const auto& patch : patches)
    {
        for (const auto& [spoilName, spoil] : spoilers)
        {
            auto plugin = velkhost::load (rate, block);
            ASSERT_NE (plugin, nullptr);
            auto params = velkhost::ownParameters (*plugin);
            for (auto [row, value] : patch.values)
                params[row]->setValue (value);
            plugin->prepareToPlay (rate, block);

            juce::Random random (99);
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> buffer (2, block);
            const int before = (int) (0.3 * rate) / block;
            const int after = (int) (1.5 * rate) / block;
            double tailEnergy = 0.0;
            int tailSamples = 0;

            for (int b = 0; b < before + 1 + after; ++b)
            {
                fillNoise (buffer, 0, block, random, 0.3f);
                if (b == before)
                    spoil (buffer);

                plugin->processBlock (buffer, midi);

                const int bad = firstNonFinite (buffer, 0, block);
                ASSERT_LT (bad, 0) << patch.name << ", " << spoilName << ": not finite "
                                   << (double) ((b - before) * block + bad) / rate << " s after the spoilt block";

                if (b >= before + after / 2)
                {
                    for (int ch = 0; ch < 2; ++ch)
                        for (int i = 0; i < block; ++i)
                            tailEnergy += (double) buffer.getSample (ch, i) * buffer.getSample (ch, i);
                    tailSamples += 2 * block;
                }
            }

            // the input is noise at about -15 dB RMS: a dead output would be far below this
            EXPECT_GT (std::sqrt (tailEnergy / tailSamples), 0.01) << patch.name << ", " << spoilName << ": no signal afterwards";
        }
    }
}

namespace
{
    // An instance with a few values moved off their defaults and a second slot order, so a
    // reset or a partial read would show.
    class StateFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            plugin = velkhost::load();
            ASSERT_NE (plugin, nullptr);
            params = velkhost::ownParameters (*plugin);

            const std::pair<int, float> edits[] = { { 0, 0.25f }, { slotTypeRow (1, 2), typeValue (5) }, { slotKnobRow (1, 2, 1), 0.7f },
                                                    { masterTypeRow, typeValue (4) }, { masterEqOnRow, 1.0f }, { 213, 0.3f } };
            for (auto [index, value] : edits)
                params[index]->setValueNotifyingHost (value);

            reference = componentOf (hostStateOf (*plugin));
            ASSERT_GT (reference.getSize(), envelopeBytes + 1000);
            referenceText = pluginText (reference);
            ASSERT_TRUE (referenceText.startsWith ("<VELKVORNIX "));

            // The blocks built here do reach the reader: a readable one changes the state.
            const juce::String input (" lowband_input=\"0.25000000000000000000\"");
            ASSERT_TRUE (referenceText.contains (input));
            const auto changed = referenceText.replace (input, " lowband_input=\"0.75000000000000000000\"");
            load (inEnvelope (reference, pluginBlock (utf8 (changed))));
            ASSERT_EQ (pluginText (componentOf (hostStateOf (*plugin))), changed);
            restoreReference();
            ASSERT_EQ (componentOf (hostStateOf (*plugin)), reference);
        }

        void load (const juce::MemoryBlock& component)
        {
            const auto record = hostRecord (component);
            plugin->setStateInformation (record.getData(), (int) record.getSize());
        }

        // Loads the component state; true when the instance's state is byte for byte the same.
        // A changed instance goes back to the reference state, so each case starts from it.
        bool loadAndCompare (const juce::MemoryBlock& component)
        {
            load (component);
            const bool same = componentOf (hostStateOf (*plugin)) == reference;

            if (! same)
                restoreReference();

            return same;
        }

        // The in/out lock keeps the master values through a load: a state that switched it on
        // would keep them from being restored.
        void restoreReference()
        {
            params[inoutLockRow]->setValueNotifyingHost (0.0f);
            load (reference);
        }

        bool loadTextAndCompare (const juce::String& text)
        {
            return loadAndCompare (inEnvelope (reference, pluginBlock (utf8 (text))));
        }

        // The state after a load that was read: every parameter a finite value within 0..1 (on
        // both sides of the host), whole-number slot orders, a state that reads back to itself,
        // and finite audio through it.
        void expectSaneState (const juce::String& what, bool withAudio)
        {
            const auto component = componentOf (hostStateOf (*plugin));
            auto xml = juce::parseXML (pluginText (component));
            ASSERT_NE (xml, nullptr) << what;
            ASSERT_EQ (xml->getTagName(), "VELKVORNIX") << what;

            const juce::StringArray notParameters { "pluginVersion", "presetName", "lowband_slotorder",
                                                    "midband_slotorder", "highband_slotorder", "snapshot_index" };
            int values = 0;

            for (int i = 0; i < xml->getNumAttributes(); ++i)
            {
                const auto name = xml->getAttributeName (i);
                const auto text = xml->getAttributeValue (i);

                if (name.endsWith ("_slotorder"))
                    EXPECT_TRUE (text.containsOnly ("-0123456789") && text.isNotEmpty()) << what << ": " << name << "=" << text;

                if (notParameters.contains (name))
                    continue;

                ++values;
                const double v = text.getDoubleValue();
                EXPECT_TRUE (text.containsOnly ("0123456789.") && v >= 0.0 && v <= 1.0) << what << ": " << name << "=" << text;
            }

            EXPECT_EQ (values, numParameters) << what;

            for (auto* p : params)
                EXPECT_TRUE (p->getValue() >= 0.0f && p->getValue() <= 1.0f) << what << ": " << p->getName (64);

            // what the instance saved, it reads back without a change
            load (component);
            EXPECT_EQ (componentOf (hostStateOf (*plugin)), component) << what;

            if (withAudio)
            {
                juce::Random random (5);
                juce::MidiBuffer midi;
                juce::AudioBuffer<float> buffer (2, 512);

                for (int b = 0; b < 24; ++b)
                {
                    fillNoise (buffer, 0, 512, random);
                    plugin->processBlock (buffer, midi);
                    ASSERT_LT (firstNonFinite (buffer, 0, 512), 0) << what << ", block " << b;
                }
            }
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        juce::Array<juce::AudioProcessorParameter*> params;
        juce::MemoryBlock reference;
        juce::String referenceText;
    };

    using RobustState = StateFixture;
}

// Blocks the plug-in cannot read change nothing: the host record or the component state cut
// short anywhere (inside the client's envelope too), random bytes, also behind the envelope's
// magic words, and a broken block of our own inside an intact envelope.
TEST_F (RobustState, UnreadableBlocksChangeNothing)
{
    juce::Random random (31337);
    const auto record = hostStateOf (*plugin);

    // the host's own record cut short or replaced: nothing reaches the plug-in
    for (size_t cut : { (size_t) 0, (size_t) 8, record.getSize() / 3, record.getSize() - 2 })
    {
        plugin->setStateInformation (record.getData(), (int) cut);
        EXPECT_EQ (componentOf (hostStateOf (*plugin)), reference) << "host record cut at " << cut;
    }

    // the component state cut inside the envelope, at every byte, and anywhere after it
    for (size_t cut = 1; cut <= envelopeBytes + 8; ++cut)
        EXPECT_TRUE (loadAndCompare (juce::MemoryBlock (reference.getData(), cut))) << "component cut at " << cut;

    for (int k = 0; k < 40; ++k)
    {
        const auto cut = envelopeBytes + (size_t) random.nextInt ((int) (reference.getSize() - envelopeBytes));
        EXPECT_TRUE (loadAndCompare (juce::MemoryBlock (reference.getData(), cut))) << "component cut at " << cut;
    }

    // random component states, also behind the magic words the client looks for
    for (const char* magic : { "xxxx", "VstW", "CcnK", "VST3" })
    {
        for (size_t n : { 0, 1, 8, 9, 12, 23, 48, 100, 176, 4000, 20000 })
        {
            auto bytes = randomBytes (random, n);
            std::memcpy (bytes.getData(), magic, juce::jmin ((size_t) 4, n));
            EXPECT_TRUE (loadAndCompare (bytes)) << n << " random bytes after " << magic;
        }
    }

    // our own block broken inside an intact envelope
    const auto text = utf8 (referenceText);
    struct Case { const char* what; juce::MemoryBlock chunk; };
    std::vector<Case> cases {
        { "empty chunk", {} },
        { "magic only", juce::MemoryBlock ("VC2!", 4) },
        { "other magic", pluginBlock (text, 0x21324357) },
        { "length 0", pluginBlock (text, 0x21324356, 0u) },
        { "negative length", pluginBlock (text, 0x21324356, 0xfffffff0u) },
        { "length past the end", pluginBlock (text, 0x21324356, 0x7ffffff0u) },
        { "length cutting the text", pluginBlock (text, 0x21324356, (juce::uint32) text.getSize() / 2) },
        { "random text", pluginBlock (randomBytes (random, 3000)) },
    };

    for (auto& c : cases)
        EXPECT_TRUE (loadAndCompare (inEnvelope (reference, c.chunk))) << c.what;

    // the text cut at random places, so the document element is never closed
    for (int k = 0; k < 30; ++k)
    {
        const int cut = 1 + random.nextInt (referenceText.length() - 2);
        EXPECT_TRUE (loadTextAndCompare (referenceText.substring (0, cut))) << "text cut at " << cut;
    }
}

namespace
{
    juce::MemoryBlock withBigEndian (juce::MemoryBlock block, size_t offset, juce::uint32 value)
    {
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < 4; ++i)
            bytes[offset + (size_t) i] = (juce::uint8) (value >> (24 - 8 * i));
        return block;
    }

    juce::MemoryBlock withLittleEndian (juce::MemoryBlock block, size_t offset, juce::uint64 value, int numBytes)
    {
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        for (int i = 0; i < numBytes; ++i)
            bytes[offset + (size_t) i] = (juce::uint8) (value >> (8 * i));
        return block;
    }

    juce::MemoryBlock concat (std::initializer_list<juce::MemoryBlock> parts)
    {
        juce::MemoryBlock all;
        for (auto& part : parts)
            all.append (part.getData(), part.getSize());
        return all;
    }

    // The VST3 preset form that the client also reads: "VST3", version, class ID, the chunk-list
    // offset, the component state at byte 48; then a "List" of 20-byte entries, whose "Comp" entry
    // gives the offset and size of a VST2-style block. Without a list offset, the list's own.
    juce::MemoryBlock presetForm (const juce::MemoryBlock& component, juce::int64 compOffset, juce::int64 compSize,
                                  juce::uint32 entries = 1, std::optional<juce::uint32> listOffset = {})
    {
        juce::MemoryOutputStream out;
        out.write ("VST3", 4);
        out.writeInt (1);
        out.write (juce::String::repeatedString ("0", 32).toRawUTF8(), 32);
        out.writeInt ((int) listOffset.value_or ((juce::uint32) (48 + component.getSize())));
        out.writeInt (0);
        out.write (component.getData(), component.getSize());
        out.write ("List", 4);
        out.writeInt ((int) entries);
        out.write ("Comp", 4);
        out.writeInt64 (compOffset);
        out.writeInt64 (compSize);
        return out.getMemoryBlock();
    }
}

// A crafted project must not crash the host through the client's own reading of the state: the
// VST2-compatible envelope ("VstW" header of 16 bytes, "CcnK" bank record of 160 bytes), the VST3
// preset form the client also accepts, and the client's private data at the end of our block.
// Forged lengths, sizes and offsets are refused and change nothing. (JUCE 7.0.5's client reads
// all of these without bounds checks; the plug-in is built with a patched copy of it.)
TEST_F (RobustState, ForgedEnvelopesChangeNothing)
{
    constexpr size_t vstwLength = 4, chunkSize = envelopeBytes - 4; // offsets of the two length fields
    const auto size = reference.getSize();
    const auto bare = juce::MemoryBlock (static_cast<const char*> (reference.getData()) + 16, size - 16); // "CcnK" first

    struct Case { juce::String what; juce::MemoryBlock component; };
    std::vector<Case> cases {
        { "VstW header length past the data", withBigEndian (reference, vstwLength, (juce::uint32) size) },
        { "VstW header length 0x7fffff00", withBigEndian (reference, vstwLength, 0x7fffff00u) },
        { "VstW header length -1", withBigEndian (reference, vstwLength, 0xffffffffu) },
        { "VstW header length -16", withBigEndian (reference, vstwLength, 0xfffffff0u) },
        { "VstW header length into the bank record", withBigEndian (reference, vstwLength, 100u) },
        { "CcnK chunk size -1", withBigEndian (reference, chunkSize, 0xffffffffu) },
        { "CcnK chunk size -2^31", withBigEndian (reference, chunkSize, 0x80000000u) },
        { "CcnK chunk size -200", withBigEndian (reference, chunkSize, (juce::uint32) -200) },
        { "bare CcnK record, chunk size -1", withBigEndian (bare, chunkSize - 16, 0xffffffffu) },
        { "bare CcnK record cut short", juce::MemoryBlock (bare.getData(), 100) },
        { "private data size past the block", withLittleEndian (reference, size - 23, size, 8) },
        { "private data size 2^63", withLittleEndian (reference, size - 23, (juce::uint64) 1 << 63, 8) },
        { "private data size -1", withLittleEndian (reference, size - 23, ~(juce::uint64) 0, 8) },
    };

    // our block followed by the client's private data: a zero, then a value tree nested a million
    // deep instead of the client's small one (its reader recurses once per level)
    juce::MemoryOutputStream deep;
    deep.writeInt64 (0);
    for (int level = 0; level <= 1000000; ++level)
    {
        deep.write ("a", 2);
        deep.writeCompressedInt (0);                    // no properties
        deep.writeCompressedInt (level < 1000000 ? 1 : 0); // one child
    }
    deep.writeInt64 ((juce::int64) deep.getDataSize() - 8);
    deep.write ("JUCEPrivateData", 15);
    cases.push_back ({ "private data nested a million deep", inEnvelope (reference, concat ({ pluginBlock (utf8 (referenceText)), deep.getMemoryBlock() })) });

    const auto whole = (juce::int64) size;
    cases.push_back ({ "VST3 preset, chunk list offset past the data", presetForm (reference, 48, whole, 1, 0x7ffffff0u) });
    cases.push_back ({ "VST3 preset, negative chunk list offset", presetForm (reference, 48, whole, 1, 0xfffffff0u) });
    cases.push_back ({ "VST3 preset, entry count past the data", presetForm (reference, 48, whole, 0x7fffffffu) });
    cases.push_back ({ "VST3 preset, negative chunk offset", presetForm (reference, -4096, 4096 + 100) });
    cases.push_back ({ "VST3 preset, chunk size past the data", presetForm (reference, 48, (juce::int64) 1 << 62) });
    cases.push_back ({ "VST3 preset, chunk cut inside the VstW header", presetForm (reference, 48, 10) });
    cases.push_back ({ "VST3 preset, chunk with a forged VstW length", presetForm (withBigEndian (reference, vstwLength, 0x7fffff00u), 48, whole) });

    for (auto& c : cases)
        EXPECT_TRUE (loadAndCompare (c.component)) << c.what;

    // the well-formed preset form does reach the reader
    const auto changedText = referenceText.replace (" lowband_input=\"0.25000000000000000000\"", " lowband_input=\"0.75000000000000000000\"");
    const auto changed = inEnvelope (reference, pluginBlock (utf8 (changedText)));
    EXPECT_FALSE (loadAndCompare (presetForm (changed, 48, (juce::int64) changed.getSize()))) << "a well-formed preset form";

    // and well-formed private data still carries the client's bypass
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);
    const auto bypassed = componentOf (hostStateOf (*plugin));
    bypass->setValueNotifyingHost (0.0f);
    load (bypassed);
    EXPECT_EQ (bypass->getValue(), 1.0f);
    bypass->setValueNotifyingHost (0.0f);
}

// Texts built to attack an XML reader (entity expansion, outside files, deep nesting, a foreign
// document) are refused and change nothing.
TEST_F (RobustState, HostileTextsChangeNothing)
{
    const auto attributes = referenceText.fromFirstOccurrenceOf ("<VELKVORNIX", false, false).upToFirstOccurrenceOf ("<snapshot", false, false);

    juce::String laughs ("<?xml version=\"1.0\"?><!DOCTYPE VELKVORNIX [<!ENTITY a \"aaaaaaaaaa\">");
    for (char e = 'b'; e <= 'j'; ++e)
        laughs << "<!ENTITY " << e << " \"" << juce::String::repeatedString (juce::String ("&") + (char) (e - 1) + ";", 10) << "\">";
    laughs << "]><VELKVORNIX presetName=\"&j;\"" << attributes.fromFirstOccurrenceOf (" lowband_slotorder", true, false) << "</VELKVORNIX>";

    const juce::String outsideFile = "<?xml version=\"1.0\"?><!DOCTYPE VELKVORNIX [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                     "<VELKVORNIX presetName=\"&x;\"" + attributes + "</VELKVORNIX>";

    const juce::String deep = "<VELKVORNIX" + attributes + juce::String::repeatedString ("<snapshot>", 50000)
                            + juce::String::repeatedString ("</snapshot>", 50000) + "</VELKVORNIX>";

    const juce::String cases[] = {
        laughs,
        outsideFile,
        deep,
        "<PLUGINSTATE" + attributes + "</PLUGINSTATE>",               // someone else's document
        "<VELKVORNIX lowband_input=\"0.9\"",                          // never closed
        "<VELKVORNIX lowband_input=\"0.9\"></VELKVORNIX",
        "not XML at all >",
        "",
        juce::String::repeatedString ("<", 100000) + ">",
    };

    for (const auto& text : cases)
        EXPECT_TRUE (loadTextAndCompare (text)) << text.substring (0, 80);
}

// Well-formed states with hostile values are read the way the reader reads any state, and what
// they leave is sane: no value outside its range, nothing that does not read back, no audio that
// is not finite. Then the same for random mutations of a real state's text.
TEST_F (RobustState, HostileValuesLeaveASaneState)
{
    const auto withValues = [this] (std::function<juce::String (const juce::String& name, const juce::String& value)> change)
    {
        auto xml = juce::parseXML (referenceText);
        for (int i = 0; i < xml->getNumAttributes(); ++i)
            xml->setAttribute (xml->getAttributeName (i), change (xml->getAttributeName (i), xml->getAttributeValue (i)));
        return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    };

    const auto everyParameter = [&] (const juce::String& text)
    {
        return withValues ([text] (const juce::String& name, const juce::String& value)
        {
            const bool parameter = ! (name == "pluginVersion" || name == "presetName" || name == "snapshot_index" || name.endsWith ("_slotorder"));
            return parameter ? text : value;
        });
    };

    const auto attribute = [&] (const juce::String& which, const juce::String& text)
    {
        return withValues ([which, text] (const juce::String& name, const juce::String& value) { return name == which ? text : value; });
    };

    std::vector<juce::String> cases;

    for (auto text : { "nan", "inf", "-inf", "1e400", "-1e400", "-5", "17.5", "0x10", "", "  0.5abc", "1e-45", "0.99999999999999999999999" })
        cases.push_back (everyParameter (text));

    for (auto text : { "99999999999", "-12345", "abc", "11111", "0", "1e400", "54321x", "67890" })
        cases.push_back (attribute ("lowband_slotorder", text));

    for (auto text : { "7", "-1", "1e10", "nan" })
        cases.push_back (attribute ("snapshot_index", text));

    for (auto text : { "-5", "99999999999999", "1", "abc", "105" })
        cases.push_back (attribute ("pluginVersion", text));

    cases.push_back (attribute ("presetName", juce::String::repeatedString ("long name ", 20000)));
    cases.push_back (attribute ("presetName", juce::String::charToString (1) + "\"<&>'" + juce::String::charToString (0x1f600)));

    // effect types beyond the list, and the separators
    cases.push_back (attribute ("lowband_fxslot1", "0.99"));
    cases.push_back (attribute ("masterfx_type", "0.9"));

    // snapshots that say nothing sensible
    const auto head = referenceText.upToFirstOccurrenceOf ("<snapshot", false, false);
    for (const juce::String snapshot : { "<snapshot><snap_a lowband_input=\"nan\" slotorder_low=\"1e400\"/><snap_b base64:lowband_input=\"!!\"/></snapshot>",
                                         "<snapshot><snap_a/></snapshot>",
                                         "<snapshot><snap_b/><snap_a><snap_a/></snap_a></snapshot>",
                                         "<snapshot/>" })
        cases.push_back (head + snapshot + "</VELKVORNIX>");

    // only a few attributes, some repeated (the parser keeps both)
    cases.push_back ("<VELKVORNIX lowband_input=\"0.9\" lowband_input=\"0.1\"/>");
    cases.push_back ("<VELKVORNIX/>");
    cases.push_back ("<velkvornix lowband_input=\"0.9\"/>");

    for (size_t i = 0; i < cases.size(); ++i)
    {
        load (inEnvelope (reference, pluginBlock (utf8 (cases[i]))));
        expectSaneState ("case " + juce::String ((int) i) + ": " + cases[i].substring (0, 60), true);
        if (HasFatalFailure())
            return;
        restoreReference();
        ASSERT_EQ (componentOf (hostStateOf (*plugin)), reference);
    }

    // random damage to a real state's text: changed, removed, repeated and inserted bytes
    juce::Random random (4242);

    for (int k = 0; k < 120; ++k)
    {
        juce::String text = referenceText;

        for (int edits = 1 + random.nextInt (4); --edits >= 0;)
        {
            const int at = random.nextInt (text.length());
            const int length = 1 + random.nextInt (12);

            switch (random.nextInt (4))
            {
                case 0:  text = text.replaceSection (at, 1, juce::String::charToString ((juce::juce_wchar) (32 + random.nextInt (95)))); break;
                case 1:  text = text.replaceSection (at, length, {}); break;
                case 2:  text = text.replaceSection (at, 0, text.substring (at, at + length)); break;
                default: text = text.replaceSection (at, 0, juce::String::charToString ((juce::juce_wchar) (1 + random.nextInt (0x2000)))); break;
            }
        }

        load (inEnvelope (reference, pluginBlock (utf8 (text))));
        expectSaneState ("mutation " + juce::String (k), k % 10 == 0);
        if (HasFatalFailure())
            return;
        restoreReference();
        ASSERT_EQ (componentOf (hostStateOf (*plugin)), reference);
    }
}
