#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

class VelkvornixAudioProcessor;

// The element "VELKVORNIX" that carries an instance's whole state: the host's saved state and
// the content of a preset file. Writes and reads it for the processor, and wraps it in the host
// block (magic "VC2!", length, single-line XML, a 0 byte). Message thread only.
class VelkVORNIX_StateElement
{
public:
    static constexpr const char* tagName = "VELKVORNIX";
    static constexpr juce::uint32 hostBlockMagic = 0x21324356;

    explicit VelkVORNIX_StateElement (VelkvornixAudioProcessor& owner);

    // Adds the attributes and the snapshot child to the element; the tag is the caller's.
    void fill (juce::XmlElement& element);

    // Reads an element into the processor; null or a foreign tag only raises the loading flag.
    void read (const juce::XmlElement* element);

    // The host block around an element, replacing the block's content.
    static void writeHostBlock (const juce::XmlElement& element, juce::MemoryBlock& destination);

    // The element inside a host block; null when the block is too short, has another magic,
    // a length of 0 or less, or text that does not parse.
    static std::unique_ptr<juce::XmlElement> readHostBlock (const void* data, int sizeInBytes);

    // "1.1.8" read as the integer 118.
    static int currentVersionNumber();

    // The rows that the in/out lock keeps while a state is read.
    static bool isLockProtected (int index) noexcept;

private:
    // "pluginVersion" as a four-digit version: "118" -> 1180, "105" -> 1050, "1051" -> 1051.
    static int normalisedVersion (const juce::XmlElement& element);

    static bool isSnapshotElement (const juce::XmlElement& element);

    // States older than version 1051 hold an OverDrive slot's knob 5 at 0: it becomes 1.
    void convertOldOverDriveKnobs();

    float normalisedValue (int index) const;

    VelkvornixAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE (VelkVORNIX_StateElement)
};
