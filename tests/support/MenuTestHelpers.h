#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "TestHelpers.h"

// Pieces for tests that open popup menus or route clicks to panels.
namespace velktest
{
    // The popup menu window on screen, if any.
    inline juce::Component* findOpenMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    }

    // Gives a window on the display the input focus and waits until it has it. A popup menu closes
    // itself about 10 ms after no window of the process has the focus, and a window just shown
    // cannot take it before the X server has mapped it.
    inline bool focusWindow (juce::Component& window, int timeoutMs = 3000)
    {
        return pumpUntil ([&window]
        {
            auto* peer = window.getPeer();

            if (peer == nullptr)
                return false;

            if (peer->isFocused() && juce::Process::isForegroundProcess())
                return true;

            peer->grabFocus();
            return false;
        }, timeoutMs);
    }

    // A panel that counts the mouse-downs it receives.
    struct CountingPanel : public juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { ++mouseDowns; }
        int mouseDowns = 0;
    };
}
