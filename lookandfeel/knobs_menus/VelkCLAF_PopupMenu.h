#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The editor's main and preset menus: a translucent rounded panel, bold text rows sized from the
// row height, a highlight bar, thin separators and a triangle on sub-menu rows. The owner sets
// the four popup menu colours on the look.
class VelkCLAF_PopupMenu : public VelkCLAF_Base
{
public:
    VelkCLAF_PopupMenu() = default;
    ~VelkCLAF_PopupMenu() override = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    juce::Font getPopupMenuFont() override;

    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;

    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCLAF_PopupMenu)
};
