/*
 * Paints the undo and redo buttons. The background is a flat fill whose colour the shared
 * hoverFill helper picks from the pointer and press state. The text pass draws no caption. It
 * loads a curved arrow from stored path data, mirrors it for the button whose ID is "undo", fits
 * it into an inset area and fills it.
 */
#include "lookandfeel/VelkCLAF_UndoRedoButton.h"
#include "lookandfeel/VelkButtonLookParts.h"
#include "resources/VelkIconPaths.h"

using namespace VelkButtonLookParts;

void VelkCLAF_UndoRedoButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool isMouseOverButton, bool isButtonDown)
{
    g.setColour (hoverFill (button, isMouseOverButton, isButtonDown));
    g.fillAll();
}

void VelkCLAF_UndoRedoButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const int w = button.getWidth(), h = button.getHeight();
    // The margins are 10 % of the width and 12 % of the height, never under 2 pixels: a 40 x 24
    // button gives mx 4 and my 2 (2.88 truncated).
    const int mx = juce::jmax (2, (int) (0.1f * (float) w));
    const int my = juce::jmax (2, (int) (0.12f * (float) h));
    const auto area = button.getLocalBounds().reduced (mx, my).toFloat();

    juce::Path arrow;
    arrow.loadPathFromData (VelkIcons::curvedArrowIcon, sizeof (VelkIcons::curvedArrowIcon));

    // The stored arrow turns clockwise (redo); undo turns the other way.
    if (button.getComponentID() == "undo")
        arrow.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f));

    // The mirror has to come before the fit: scale (-1, 1) flips the path about x = 0, and the fit
    // then maps the mirrored bounds into the area; fitting first would flip the arrow out of it.
    arrow.applyTransform (arrow.getTransformToScaleToFit (area, true, juce::Justification::centred));

    // The colour follows the button's own state, because the hover and press flags passed to this
    // method are ignored.
    g.setColour (button.getState() == juce::Button::buttonDown ? juce::Colours::white
                                                                : colourOf (button, juce::TextButton::textColourOffId));
    g.fillPath (arrow);
}
