/*
 * Draws a filled box with a dark 1 px frame and, for the texts "<" and ">", a triangle in the
 * matching direction. Pressing swaps both the fill and the triangle to their on colours.
 */
#include "lookandfeel/VelkCLAF_ArrowButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkCLAF_ArrowButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                 bool, bool isButtonDown)
{
    using TB = juce::TextButton;

    const auto r = button.getLocalBounds().toFloat();
    const float w = r.getWidth(), h = r.getHeight();

    g.setColour (colourOf (button, isButtonDown ? TB::buttonOnColourId : TB::buttonColourId));
    g.fillRect (r);
    g.setColour (juce::Colour (0xff121212));
    g.drawRect (r, 1.0f);

    const auto text = button.getButtonText();
    juce::Path triangle;

    // For a 20 by 20 button, "<" gives the tip at (5,10) and base corners at (15,5) and (15,15);
    // ">" mirrors this.
    if (text == "<")
        triangle.addTriangle (0.25f * w, 0.5f * h, 0.75f * w, 0.25f * h, 0.75f * w, 0.75f * h);
    else if (text == ">")
        triangle.addTriangle (0.75f * w, 0.5f * h, 0.25f * w, 0.25f * h, 0.25f * w, 0.75f * h);
    else
        return;

    g.setColour (colourOf (button, isButtonDown ? TB::textColourOnId : TB::textColourOffId));
    g.fillPath (triangle);
}

void VelkCLAF_ArrowButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
