#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

    // A panel that counts the mouse-downs it receives.
    struct CountingPanel : public juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { ++mouseDowns; }
        int mouseDowns = 0;
    };
}
