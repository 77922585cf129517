/*
 * The order buttons are painted entirely in the background pass; the text pass draws nothing. A
 * triangle chosen by component name is filled in the button colour, or the on colour while
 * pressed. A 1-pixel dark frame is added while the pointer is over the button.
 */
#include "lookandfeel/VelkCLAF_UpDownButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkCLAF_UpDownButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool isMouseOverButton, bool isButtonDown)
{
    const auto r = button.getLocalBounds().toFloat();
    const float w = r.getWidth(), h = r.getHeight();
    const auto name = button.getName();

    juce::Path triangle;

    // The vertices sit at 20 % and 80 % of the size; on a 20 x 20 button, Up is (10,4), (4,16),
    // (16,16). Any other name leaves the path empty, so only the hover frame can show.
    if (name == "Up")
        triangle.addTriangle (0.5f * w, 0.2f * h, 0.2f * w, 0.8f * h, 0.8f * w, 0.8f * h);
    else if (name == "Down")
        triangle.addTriangle (0.5f * w, 0.8f * h, 0.2f * w, 0.2f * h, 0.8f * w, 0.2f * h);

    if (! triangle.isEmpty())
    {
        g.setColour (colourOf (button, isButtonDown ? juce::TextButton::buttonOnColourId
                                                    : juce::TextButton::buttonColourId));
        g.fillPath (triangle);
    }

    if (isMouseOverButton)
    {
        g.setColour (juce::Colour (0xff121212));
        g.drawRect (r, 1.0f);
    }
}

void VelkCLAF_UpDownButton::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
}
