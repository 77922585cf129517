/*
 * Writes the processor's state into an XML element, reads one back, and wraps that element in the
 * binary block handed to the host. fill records the version, preset name, three band slot orders,
 * every parameter's normalised value as 20-decimal text, the active snapshot index and the
 * snapshot tree. read restores snapshots, then slot orders, then parameters, then converts old
 * states, and finally starts the processor's timers. The host block is a little-endian magic
 * number, a little-endian text length, single-line XML without header and a trailing zero byte.
 */
#include "core/VelkVORNIX_StateElement.h"
#include "core/VelkSlotOrder.h"
#include "core/VelkStateText.h"
#include "core/VelkvornixAudioProcessor.h"

#ifndef JucePlugin_VersionString
 #define JucePlugin_VersionString "1.1.8"
#endif

namespace
{
    constexpr int resendDelayMs = 80;
    constexpr int clearLoadingDelayMs = 300;
    // Compared with normalisedVersion: a state saved as "105" reads as 1050 and is converted.
    constexpr int firstVersionWithOverDriveKnob5 = 1051;

    const char* const slotOrderAttributes[] = { "lowband_slotorder", "midband_slotorder", "highband_slotorder" };
}

VelkVORNIX_StateElement::VelkVORNIX_StateElement (VelkvornixAudioProcessor& owner)
    : processor (owner)
{
}

int VelkVORNIX_StateElement::currentVersionNumber()
{
    // Dots removed: "1.1.8" gives 118, which normalisedVersion later reads back as 1180.
    return juce::String (JucePlugin_VersionString).removeCharacters (".").getIntValue();
}

// Rows that keep their current values when a state is read while the in/out lock is on.
bool VelkVORNIX_StateElement::isLockProtected (int index) noexcept
{
    switch (index)
    {
        case 207: // master_input
        case 208: // master_output
        case 210: // master_pan
        case 211: // master_limit
        case 212: // master_bypass
        case 215: // inout_lock
            return true;
        default:
            return false;
    }
}

float VelkVORNIX_StateElement::normalisedValue (int index) const
{
    // A row whose ID has no parameter reads as 0.
    if (auto* param = processor.parameterState->getParameter (processor.parameterIds[index]))
        return param->getValue();

    return 0.0f;
}

void VelkVORNIX_StateElement::fill (juce::XmlElement& element)
{
    auto& p = processor;
    // stateLoading is held true only while the element is being filled.
    p.stateLoading = true;

    element.setAttribute ("pluginVersion", currentVersionNumber());
    element.setAttribute ("presetName", p.presetNameValue.toString());
    element.setAttribute (slotOrderAttributes[0], p.lowBandSlotOrder.toString().getIntValue());
    element.setAttribute (slotOrderAttributes[1], p.midBandSlotOrder.toString().getIntValue());
    element.setAttribute (slotOrderAttributes[2], p.highBandSlotOrder.toString().getIntValue());

    for (int index = 0; index < p.parameterIds.size(); ++index)
        if (auto* param = p.parameterState->getParameter (p.parameterIds[index]))
            element.setAttribute (p.parameterIds[index], velkstate::valueText ((double) param->getValue()));

    element.setAttribute ("snapshot_index", p.compareIndex.toString().getIntValue());

    if (auto snapshot = velkstate::treeToXml (p.snapshotTree))
        element.addChildElement (snapshot.release());

    p.stateLoading = false;
}

int VelkVORNIX_StateElement::normalisedVersion (const juce::XmlElement& element)
{
    const auto text = element.getStringAttribute ("pluginVersion");
    int version = text.getIntValue();

    // Versions were once saved with fewer digits ("105" for 1.0.5).
    if (version > 0 && version <= 999 && text[0] == '1')
        while (version < 1000)
            version *= 10;

    return version;
}

bool VelkVORNIX_StateElement::isSnapshotElement (const juce::XmlElement& element)
{
    // Exact names: the snapshots are looked up by these types, and XmlElement's own tag
    // matching ignores case.
    if (element.getTagName() != "snapshot")
        return false;

    // Both snap_a and snap_b must be among the children, in any order.
    bool hasA = false, hasB = false;

    for (auto* child : element.getChildIterator())
    {
        hasA = hasA || child->getTagName() == "snap_a";
        hasB = hasB || child->getTagName() == "snap_b";
    }

    return hasA && hasB;
}

void VelkVORNIX_StateElement::read (const juce::XmlElement* element)
{
    auto& p = processor;
    p.stateLoading = true;

    // A missing or mis-tagged element restores nothing, yet the loading flag is still set and its
    // clear timer still started; the tag match ignores case.
    if (element != nullptr && element->getTagName().equalsIgnoreCase (tagName))
    {
        p.presetNameValue = element->getStringAttribute ("presetName");

        const int version = normalisedVersion (*element);

        // snapshot_index defaults to 0.
        p.compareIndex = element->getIntAttribute ("snapshot_index", 0);

        // Only a proper snapshot child replaces both snapshots; anything else would wipe them.
        if (auto* first = element->getFirstChildElement(); first != nullptr && isSnapshotElement (*first))
            p.snapshotTree = juce::ValueTree::fromXml (*first);

        juce::Value* slotOrders[] = { &p.lowBandSlotOrder, &p.midBandSlotOrder, &p.highBandSlotOrder };

        for (int band = 0; band < 3; ++band)
        {
            // A damaged or hand-edited code becomes 12345 here, as an open editor would make it.
            const int code = VelkSlotOrder::validOrDefault (element->getIntAttribute (slotOrderAttributes[band], VelkSlotOrder::defaultCode));
            *slotOrders[band] = code;
            // The engine gets each band's order directly, before any parameter is set.
            p.engine->setBandSlotOrder (band, code);
        }

        for (int index = 0; index < p.parameterIds.size(); ++index)
        {
            // With the lock on, protected rows keep their current values instead of the stored
            // ones.
            if (p.inoutLockOn && isLockProtected (index))
                continue;

            // A missing or non-numeric attribute reads as 0.
            p.setParameterByIndex (index, velkstate::numberFromText (element->getStringAttribute (p.parameterIds[index])));
        }

        // Runs after every parameter is set, since it reads their current values.
        if (version < firstVersionWithOverDriveKnob5)
            convertOldOverDriveKnobs();

        p.startTimer (VelkvornixAudioProcessor::timerResendSlotParameters, resendDelayMs);
    }

    // Scheduled on every call, even when nothing was read.
    p.startTimer (VelkvornixAudioProcessor::timerClearStateLoading, clearLoadingDelayMs);
}

void VelkVORNIX_StateElement::convertOldOverDriveKnobs()
{
    // Knob 5 goes to 1.0 only when it is exactly 0 and the type value lies in a window narrower
    // than the step between type values, so a single effect type matches.
    auto convert = [this] (int knob5, int type)
    {
        const float typeValue = normalisedValue (type);

        if (normalisedValue (knob5) == 0.0f && typeValue > 0.6071f && typeValue < 0.6072f)
            processor.setParameterByIndex (knob5, 1.0f);
    };

    // Fifteen band slots, three bands of five, plus the master slot below.
    for (int band = 0; band < 3; ++band)
        for (int slot = 1; slot <= 5; ++slot)
            convert (ParameterTable::slotKnobRow (band, slot, 5), ParameterTable::slotTypeRow (band, slot));

    convert (195, 189); // masterfx_knob5, masterfx_type
}

void VelkVORNIX_StateElement::writeHostBlock (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    {
        // The stream writes from the start of destination, replacing its contents; the inner scope
        // ends it before the length is patched, so destination's size is what was written.
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int) hostBlockMagic);
        // Placeholder length, patched once the text size is known.
        out.writeInt (0);
        element.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    // the length field is little-endian whatever the machine
    const auto textLength = (juce::uint32) (destination.getSize() - 9);
    auto* bytes = static_cast<juce::uint8*> (destination.getData());

    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) (textLength >> (8 * i));
}

std::unique_ptr<juce::XmlElement> VelkVORNIX_StateElement::readHostBlock (const void* data, int sizeInBytes)
{
    // 9 bytes is the smallest block writeHostBlock makes: two ints and the zero byte.
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != hostBlockMagic)
        return {};

    // A length with the top bit set reads as negative and, like 0, is refused.
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (textLength <= 0)
        return {};

    // Only bytes actually present are parsed: a 100-byte block with length 91 parses 91, with
    // length 500 only 92.
    return velkstate::parseXmlUtf8 (bytes + 8, (size_t) juce::jmin (sizeInBytes - 8, textLength));
}
