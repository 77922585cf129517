/*
 * Draws the snapshot copy button with the shared top-bar pieces: the hover-and-press fill, then
 * the button text.
 */
#include "lookandfeel/VelkCLAF_CompareCopyPasteButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkCLAF_CompareCopyPasteButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                            bool isMouseOverButton, bool isButtonDown)
{
    // A pressed button takes the on colour, and otherwise the off colour, brightened while
    // hovered.
    g.setColour (hoverFill (button, isMouseOverButton, isButtonDown));
    g.fillAll();
}

void VelkCLAF_CompareCopyPasteButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text colour follows whether a mouse button is held down on the button, not its toggle
    // state.
    drawTopBarText (g, button);
}
