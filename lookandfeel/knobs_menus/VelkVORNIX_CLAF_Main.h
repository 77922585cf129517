#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The editor-wide look, the default look-and-feel while the editor is open: it draws the tooltips
// and every popup menu without a look of its own (the slot and band context menus), and through
// its base decides the typeface of every font in the editor.
class VelkVORNIX_CLAF_Main : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_Main() = default;
    ~VelkVORNIX_CLAF_Main() override = default;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // The tooltip text, centred and wrapped into balanced lines at most 400 pixels wide.
    static juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    juce::Font getPopupMenuFont() override;

    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;

    // Rows are one and a half times the standard height that the menu was shown with.
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_CLAF_Main)
};
