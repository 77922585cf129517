/*
 * Paints the top bar buttons. The background is filled with the hoverFill colour, and for the
 * texts "<" and ">" a triangle is drawn in the text colours, using the on colour while pressed.
 * The text pass skips those same two texts through the shared isArrowText test, so no glyph covers
 * the triangle. Every other text goes to drawTopBarText. Both passes must agree on that test.
 */
#include "lookandfeel/VelkVORNIX_CLAF_MenuButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

namespace
{
    bool isArrowText (const juce::String& text) { return text == "<" || text == ">"; }
}

void VelkVORNIX_CLAF_MenuButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool isMouseOverButton, bool isButtonDown)
{
    g.setColour (hoverFill (button, isMouseOverButton, isButtonDown));
    g.fillAll();

    const auto text = button.getButtonText();
    if (! isArrowText (text))
        return;

    // Corners on whole pixels.
    const float w = (float) button.getWidth(), h = (float) button.getHeight();
    // The fractions are floored: a 30 x 20 button gives left 9, right 21, top 5, middle 10 and
    // bottom 15, so "<" points at (9,10).
    const float left = std::floor (0.3f * w), right = std::floor (0.7f * w);
    const float top = std::floor (0.25f * h), middle = std::floor (0.5f * h), bottom = std::floor (0.75f * h);

    juce::Path triangle;
    if (text == "<")
        triangle.addTriangle (left, middle, right, top, right, bottom);
    else
        triangle.addTriangle (right, middle, left, top, left, bottom);

    g.setColour (colourOf (button, isButtonDown ? juce::TextButton::textColourOnId
                                                : juce::TextButton::textColourOffId));
    g.fillPath (triangle);
}

void VelkVORNIX_CLAF_MenuButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (! isArrowText (button.getButtonText()))
        drawTopBarText (g, button);
}
