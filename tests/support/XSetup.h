#pragma once

#include <X11/Xlib.h>
#include <cstdlib>

// A console test program is not a full JUCE application: make Xlib thread-safe and keep a
// harmless X error from ending the process before JUCE opens the display.
inline void prepareXForTests()
{
    if (std::getenv ("DISPLAY") == nullptr)
        return;

    XInitThreads();
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
