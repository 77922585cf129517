#include "core/VelkStateText.h"
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkstate
{
    namespace
    {
        // Our own documents hold a handful of elements (the state has four); a file with more
        // element openings than this is not one of ours.
        constexpr int maxElementOpenings = 256;

        bool isSafeToParse (const juce::String& text)
        {
            // The parser accepts a document element whose start tag was cut off after any
            // attribute: a truncated state would then reset every missing value to 0.
            if (! text.trimEnd().endsWithChar ('>'))
                return false;

            // No document types: their entities can expand recursively or name outside files.
            if (text.containsIgnoreCase ("<!DOCTYPE"))
                return false;

            // Every '<' that could open an element: this over-counts (comments, headers) but never
            // under-counts, so it bounds the parser's nesting depth whatever the text holds.

            int openings = 0;

            for (auto* p = text.toRawUTF8(); *p != 0; ++p)
                if (p[0] == '<' && p[1] != '/' && ++openings > maxElementOpenings)
                    return false;

            return true;
        }

        float finiteFloat (double d)
        {
            if (! std::isfinite (d) || std::abs (d) > (double) FLT_MAX)
                return 0.0f;

            return (float) d;
        }
    }

    juce::String valueText (double value)
    {
        return juce::String (value, 20);
    }

    float numberFromText (const juce::String& text)
    {
        return finiteFloat (text.getDoubleValue());
    }

    float numberFromVar (const juce::var& value)
    {
        if (value.isDouble() || value.isInt() || value.isInt64() || value.isBool())
            return finiteFloat ((double) value);

        return numberFromText (value.toString());
    }

    int slotOrderFromVar (const juce::var& value)
    {
        const float f = numberFromVar (value);

        if (! (f > -2147483648.0f && f < 2147483648.0f))
            return 0;

        return (int) f;
    }

    std::unique_ptr<juce::XmlElement> parseXmlText (const juce::String& text)
    {
        if (! isSafeToParse (text))
            return {};

        return juce::parseXML (text);
    }

    std::unique_ptr<juce::XmlElement> parseXmlUtf8 (const void* data, size_t numBytes)
    {
        if (data == nullptr || numBytes == 0)
            return {};

        // The UTF-8 decoder may look a few bytes past a truncated sequence: give it zeros to find.
        juce::MemoryBlock padded (numBytes + 4, true);
        padded.copyFrom (data, 0, numBytes);

        return parseXmlText (juce::String::fromUTF8 (static_cast<const char*> (padded.getData()), (int) numBytes));
    }

    bool isRegularFile (const juce::File& file)
    {
        struct stat info;
        const auto path = file.getFullPathName();
        return path.isNotEmpty() && ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
    }

    FileRead readTextFile (const juce::File& file, juce::int64 maxBytes, juce::String& text)
    {
        text.clear();
        const auto path = file.getFullPathName();
        struct stat info;

        if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0)
            return FileRead::missing;

        if (! S_ISREG (info.st_mode))
            return FileRead::notAFile;

        if (info.st_size > maxBytes)
            return FileRead::tooLarge;

        // The name may have been replaced since: without O_NONBLOCK a FIFO would block here until
        // a writer came, so the opened file is checked again.
        const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

        if (fd < 0)
            return errno == ENOENT ? FileRead::missing : FileRead::unreadable;

        struct Closer { int fd; ~Closer() { ::close (fd); } } closer { fd };

        if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode))
            return FileRead::notAFile;

        const auto limit = (size_t) maxBytes;
        juce::MemoryOutputStream data ((size_t) juce::jmin ((juce::int64) info.st_size, maxBytes) + 1);
        char chunk[8192];

        while (data.getDataSize() <= limit)
        {
            const auto wanted = juce::jmin (sizeof (chunk), limit + 1 - data.getDataSize());
            const auto got = ::read (fd, chunk, wanted);

            if (got == 0)
                break;

            if (got < 0)
            {
                if (errno == EINTR)
                    continue;

                return FileRead::unreadable;
            }

            data.write (chunk, (size_t) got);
        }

        if (data.getDataSize() > limit)
            return FileRead::tooLarge;

        text = data.toString();
        return FileRead::ok;
    }

    std::unique_ptr<juce::XmlElement> treeToXml (const juce::ValueTree& tree)
    {
        if (! tree.isValid())
            return {};

        auto xml = std::make_unique<juce::XmlElement> (tree.getType());

        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName (i);
            const auto& value = tree.getProperty (name);

            if (auto* binary = value.getBinaryData())
                xml->setAttribute ("base64:" + name.toString(), binary->toBase64Encoding());
            else if (value.isDouble())
                xml->setAttribute (name, valueText ((double) value));
            else
                xml->setAttribute (name, value.toString());
        }

        for (const auto& child : tree)
            if (auto childXml = treeToXml (child))
                xml->addChildElement (childXml.release());

        return xml;
    }
}
