#pragma once

#include <juce_core/juce_core.h>

namespace velktest
{
    // Threads of this process named "Meter Thread", as the system lists them.
    inline int countMeterThreads()
    {
        int n = 0;
        for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
            if (task.getChildFile ("comm").loadFileAsString().trim() == "Meter Thread")
                ++n;
        return n;
    }
}
