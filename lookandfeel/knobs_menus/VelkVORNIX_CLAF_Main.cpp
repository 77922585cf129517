/*
 * Draws tooltips and the default popup menus. getTooltipBounds and drawTooltip both lay out the
 * text with layoutTooltipText, so the measured box fits the drawn text. Bounds are measured in
 * black because only the size matters there. Menu rows go through the shared drawMenuRow, at 1.5
 * times the standard height.
 */
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_Main.h"
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

juce::TextLayout VelkVORNIX_CLAF_Main::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.setWordWrap (juce::AttributedString::byWord);
    s.append (text, juce::Font (13.0f, juce::Font::bold), colour);

    juce::TextLayout layout;
    // The layout breaks lines by word and balances their lengths within 400 px.
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> VelkVORNIX_CLAF_Main::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                             juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // The box adds 14 px of width and 6 of height, then truncates: a 100.4×16 layout gives 114×22.
    const int w = (int) (layout.getWidth() + 14.0f);
    const int h = (int) (layout.getHeight() + 6.0f);

    // The box goes on the side nearer the parent's centre. With the pointer at x=800 in a parent
    // 1000 wide and w=114, the box starts at 674 and ends 12 px left of the pointer. Otherwise it
    // starts 24 px to the pointer's right.
    const int x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const int y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;

    // Any box that still overflows is moved back inside the parent area.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void VelkVORNIX_CLAF_Main::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (findColour (juce::TooltipWindow::backgroundColourId));

    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId))
        .draw (g, juce::Rectangle<float> ((float) width, (float) height));
}

void VelkVORNIX_CLAF_Main::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

void VelkVORNIX_CLAF_Main::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              bool isSeparator, bool isActive, bool isHighlighted, bool, bool hasSubMenu,
                                              const juce::String& text, const juce::String&,
                                              const juce::Drawable*, const juce::Colour*)
{
    static constexpr VelkLookDrawing::MenuRowStyle style { true, 0.4f, "Robot Medium", 0.63f };
    // Unlike the effect menu, the separator, active and submenu flags pass through. The tick,
    // shortcut, icon and colour arguments are dropped.
    VelkLookDrawing::drawMenuRow (g, *this, area, isSeparator, isActive, isHighlighted, hasSubMenu, text, style);
}

juce::Font VelkVORNIX_CLAF_Main::getPopupMenuFont()
{
    return juce::Font (17.0f);
}

void VelkVORNIX_CLAF_Main::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    VelkLookDrawing::drawScrollArrow (g, *this, width, height, isScrollUpArrow);
}

void VelkVORNIX_CLAF_Main::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                      int& idealWidth, int& idealHeight)
{
    // Row height is 1.5 times the standard height, truncated: 20 gives 30.
    VelkLookDrawing::idealRowSize (text, isSeparator, standardMenuItemHeight, (int) (1.5f * (float) standardMenuItemHeight),
                                   getPopupMenuFont(), idealWidth, idealHeight);
}
