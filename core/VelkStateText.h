#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <memory>

// Reading and writing the text forms that states, presets, snapshots and the settings file use.
// Everything here treats its input as untrusted: whatever a file or host hands us, the result is
// finite numbers and a bounded XML tree, never a crash.
namespace velkstate
{
    // A value written into a state: fixed-point with exactly 20 decimals ("0.50000000000000000000").
    juce::String valueText (double value);

    // A decimal number read from a state, preset or snapshot. Text that is not a number, or a
    // number that is not finite or does not fit a float ("nan", "inf", "1e400"), reads as 0.
    float numberFromText (const juce::String& text);

    // The same for a value-tree property, which holds a number or, once read back from XML, text.
    float numberFromVar (const juce::var& value);

    // A slot order kept in a snapshot: the number narrowed to a float and truncated; 0 when it
    // is absent, not a number or outside the int range.
    int slotOrderFromVar (const juce::var& value);

    // Parses XML text from memory. Refused: text that does not end with '>' (cut off), text with a
    // document type (entities), and text with far more elements than any of our files holds, since
    // the parser recurses once per nesting level. Returns null when refused or when it does not parse.
    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text);

    // The same for UTF-8 bytes that need not end with a 0 byte.
    std::unique_ptr<juce::XmlElement> parseXmlUtf8 (const void* data, size_t numBytes);

    // How reading a file went.
    enum class FileRead { ok, missing, notAFile, tooLarge, unreadable };

    // Whether the path names a regular file once links are followed: FIFOs, devices, sockets,
    // folders and dangling links are not.
    bool isRegularFile (const juce::File& file);

    // Reads a regular file (links followed) of at most maxBytes into `text`, decoded as
    // loadFileAsString does. Anything else is refused: a FIFO or device is never read from and
    // opening does not wait for a writer, and at most maxBytes + 1 bytes are read, so a device whose
    // size reads 0 or a file that grows meanwhile is refused as too large. `text` is empty unless ok.
    FileRead readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text);

    // A value tree as XML, like ValueTree::createXml but with double properties written in the
    // 20-decimal form of valueText.
    std::unique_ptr<juce::XmlElement> treeToXml (const juce::ValueTree& tree);
}
