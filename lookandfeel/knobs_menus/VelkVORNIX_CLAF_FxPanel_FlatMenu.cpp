/*
 * Draws a combo box and its popup list. The field is filled, outlined in 1 px dark and given a
 * downward triangle in the button area. Its label spans the box except for a square of box height
 * on the right, in a font 82% of the box height. The popup takes the label's height as its
 * standard item height. Rows come out 1.8 times that height, and each is drawn as an active,
 * non-separator row with no submenu arrow.
 */
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_FxPanel_FlatMenu.h"
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

void VelkVORNIX_CLAF_FxPanel_FlatMenu::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.setColour (findColour (juce::PopupMenu::backgroundColourId));
    // Corners are rounded at a 4 px radius, and the pixels outside them are left unpainted.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 4.0f);
}

void VelkVORNIX_CLAF_FxPanel_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                          bool, bool, bool isHighlighted, bool, bool,
                                                          const juce::String& text, const juce::String&,
                                                          const juce::Drawable*, const juce::Colour*)
{
    // Every row is a plain, active text row: the effect list holds nothing else.
    static constexpr VelkLookDrawing::MenuRowStyle style { true, 1.0f, "Robot Medium", 0.63f, true };
    // The separator, ticked and submenu arguments are ignored; fixed values go to drawMenuRow
    // instead.
    VelkLookDrawing::drawMenuRow (g, *this, area, false, true, isHighlighted, false, text, style);
}

juce::Font VelkVORNIX_CLAF_FxPanel_FlatMenu::getPopupMenuFont()
{
    // idealRowSize measures row width with this font as well.
    return juce::Font (18.0f);
}

void VelkVORNIX_CLAF_FxPanel_FlatMenu::drawPopupMenuUpDownArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    VelkLookDrawing::drawScrollArrow (g, *this, width, height, isScrollUpArrow);
}

void VelkVORNIX_CLAF_FxPanel_FlatMenu::getIdealPopupMenuItemSize (const juce::String& text, bool, int standardMenuItemHeight,
                                                                  int& idealWidth, int& idealHeight)
{
    // Row height is 1.8 times the standard height, truncated: a standard height of 20 gives 36.
    VelkLookDrawing::idealRowSize (text, false, standardMenuItemHeight, (int) ((float) standardMenuItemHeight * 1.8f),
                                   getPopupMenuFont(), idealWidth, idealHeight);
}

void VelkVORNIX_CLAF_FxPanel_FlatMenu::drawComboBox (juce::Graphics& g, int, int, bool,
                                                     int buttonX, int buttonY, int buttonW, int buttonH,
                                                     juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));

    g.setColour (juce::Colour (0xff121212));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, (float) box.getWidth(), (float) box.getHeight()), 1.0f);

    const auto bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    juce::Path arrow;
    // The triangle points down, with its base at 45% of the button height between 30% and 70% of
    // the width, and its tip at 75%. A 20×20 button at (100, 0) gives (106, 9), (114, 9) and the
    // tip at (110, 15).
    arrow.addTriangle (bx + 0.5f * bw, by + 0.75f * bh,
                       bx + 0.7f * bw, by + 0.45f * bh,
                       bx + 0.3f * bw, by + 0.45f * bh);

    auto colour = box.findColour (juce::ComboBox::textColourId);

    if (! box.isEnabled())
        colour = colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) colour.getAlpha() * 0.3f)));

    g.setColour (colour);
    g.fillPath (arrow);
}

juce::Font VelkVORNIX_CLAF_FxPanel_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    return juce::Font ("Robot Bold", 0.82f * (float) box.getHeight(), juce::Font::bold);
}

juce::Label* VelkVORNIX_CLAF_FxPanel_FlatMenu::createComboBoxTextBox (juce::ComboBox&)
{
    return new juce::Label ({}, {});
}

void VelkVORNIX_CLAF_FxPanel_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth(), h = box.getHeight();
    // The label sits 1 px inside the outline and stops before the square button. A 200×24 box
    // gives a label at (1, 1), 177 wide and 22 high.
    label.setBounds (1, 1, w + 1 - h, h - 2);
    // The label uses the same font as getComboBoxFont.
    label.setFont (getComboBoxFont (box));
}

juce::PopupMenu::Options VelkVORNIX_CLAF_FxPanel_FlatMenu::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The list is at least as wide as the box and has one column. The current item is kept in
    // view, and the label height becomes the standard row height that idealRowSize scales.
    return juce::PopupMenu::Options().withTargetComponent (&box)
                                     .withItemThatMustBeVisible (box.getSelectedId())
                                     .withMinimumWidth (box.getWidth())
                                     .withMaximumNumColumns (1)
                                     .withStandardItemHeight (label.getHeight());
}
