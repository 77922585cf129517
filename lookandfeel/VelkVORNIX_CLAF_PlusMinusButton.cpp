/*
 * Draws a two-half switch wholly in the background pass over a fixed dark fill. The half that
 * matches the toggle state is framed, "+" is written on the left and "-" on the right, and the
 * selected symbol takes the on text colour. The hover flag, the press flag and the colour argument
 * are unused, and the text pass is empty.
 */
#include "lookandfeel/VelkVORNIX_CLAF_PlusMinusButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkVORNIX_CLAF_PlusMinusButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                            bool, bool)
{
    g.fillAll (juce::Colour (0xff020202));

    const int w = button.getWidth(), h = button.getHeight();
    // Both halves are w/2 rounded up wide; for an odd width they share the middle column, so the
    // two frames mirror each other about the centre.
    const int floorHalf = (int) ((float) w * 0.5f);
    // For w 11, floorHalf is 5 and half is 6, so plus spans columns 0 to 5 and minus spans 5 to
    // 10, sharing column 5. For w 10, both halves are 5 wide with no overlap.
    const int half = w - floorHalf;
    const juce::Rectangle<int> plusHalf (0, 0, half, h), minusHalf (floorHalf, 0, half, h);
    const bool minusSelected = button.getToggleState();

    using TB = juce::TextButton;

    g.setColour (colourOf (button, TB::buttonOnColourId));
    const auto selected = minusSelected ? minusHalf : plusHalf;
    // The frame is inset 1 pixel on each side; jmax stops its size going negative on buttons under
    // 2 pixels.
    g.drawRect (juce::Rectangle<int> (selected.getX() + 1, 1, juce::jmax (0, half - 2), juce::jmax (0, h - 2)).toFloat(), 1.0f);

    g.setFont (juce::Font ("Robot Medium", (float) (int) ((float) h * 0.9f), juce::Font::bold));
    g.setColour (colourOf (button, minusSelected ? TB::textColourOffId : TB::textColourOnId));
    drawCaption (g, "+", plusHalf);

    // Each font is truncated to whole pixels: at h 30, "+" gets 27 and "-" gets 28 (28.2).
    g.setFont (juce::Font ("Robot Medium", (float) (int) ((float) h * 0.94f), juce::Font::bold));
    g.setColour (colourOf (button, minusSelected ? TB::textColourOnId : TB::textColourOffId));
    drawCaption (g, "-", minusHalf);
}

void VelkVORNIX_CLAF_PlusMinusButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
