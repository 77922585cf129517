/*
 * The menu look draws its background as a rounded rectangle in the look's popup background colour.
 * Items, scroll arrows and item sizing are handed to VelkLookDrawing with this look, a fixed row
 * style and a fixed 17-pixel font. idealRowSize receives the standard item height as both the
 * standard and the row height. Text rows are therefore exactly that high, and the measuring font
 * is capped to fit them.
 */
#include "lookandfeel/knobs_menus/VelkCLAF_PopupMenu.h"
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

void VelkCLAF_PopupMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
}

void VelkCLAF_PopupMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                            bool isSeparator, bool isActive, bool isHighlighted, bool, bool hasSubMenu,
                                            const juce::String& text, const juce::String&,
                                            const juce::Drawable*, const juce::Colour*)
{
    // The highlight spans the full inner width, inactive rows take alpha 0.3, and text uses "Robot
    // Regular" at 68 % of the row height without truncating it to whole pixels.
    static constexpr VelkLookDrawing::MenuRowStyle style { false, 0.3f, "Robot Regular", 0.68f };
    VelkLookDrawing::drawMenuRow (g, *this, area, isSeparator, isActive, isHighlighted, hasSubMenu, text, style);
}

juce::Font VelkCLAF_PopupMenu::getPopupMenuFont()
{
    return juce::Font (17.0f);
}

void VelkCLAF_PopupMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    VelkLookDrawing::drawScrollArrow (g, *this, width, height, isScrollUpArrow);
}

void VelkCLAF_PopupMenu::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    VelkLookDrawing::idealRowSize (text, isSeparator, standardMenuItemHeight, standardMenuItemHeight,
                                   getPopupMenuFont(), idealWidth, idealHeight);
}
