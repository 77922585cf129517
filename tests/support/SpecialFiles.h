#pragma once

#include <juce_core/juce_core.h>
#include <sys/stat.h>

// Files that are not regular files, for tests of readers that must refuse them (under a
// ScopedDeadline, since a reader that does not would block or never end).
namespace velktest
{
    // A named pipe: opening it for reading waits for a writer for ever.
    inline bool makeFifo (const juce::File& file)
    {
        return mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
    }

    // A link to /dev/zero: its size reads 0, and reading it never ends.
    inline bool linkToDevZero (const juce::File& file)
    {
        return juce::File ("/dev/zero").createSymbolicLink (file, true);
    }
}
