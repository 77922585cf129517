/*
 * Draws the A/B toggle as two halves in one pass. The toggle state chooses which half gets the on
 * fill and on text colour, hover brightens both fills, and the button's own text is never drawn.
 */
#include "lookandfeel/VelkCLAF_AB_CompareButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkCLAF_AB_CompareButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                      bool isMouseOverButton, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    // The left half takes the odd pixel; the right half is as wide and runs past the edge, clipped.
    const int half = w - (int) ((float) w * 0.5f);
    const juce::Rectangle<int> left (0, 0, half, h), right (half, 0, half, h);
    const bool bActive = button.getToggleState();

    const auto fill = [&] (int colourId)
    {
        const auto c = colourOf (button, colourId);
        return isMouseOverButton ? c.brighter (0.2f) : c;
    };

    using TB = juce::TextButton;

    // With the toggle off, the left half takes the on colour, marking A as active. The right
    // half's ids are swapped, so exactly one half is lit.
    g.setColour (fill (bActive ? TB::buttonColourId : TB::buttonOnColourId));
    g.fillRect (left);

    // The font is set once and used for both letters.
    g.setFont (juce::Font ("Robot Bold", (float) h * 0.86f, juce::Font::bold));
    g.setColour (colourOf (button, bActive ? TB::textColourOffId : TB::textColourOnId));
    drawCaption (g, "A", left);

    g.setColour (fill (bActive ? TB::buttonOnColourId : TB::buttonColourId));
    g.fillRect (right);

    g.setColour (colourOf (button, bActive ? TB::textColourOnId : TB::textColourOffId));
    drawCaption (g, "B", right);
}

void VelkCLAF_AB_CompareButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
