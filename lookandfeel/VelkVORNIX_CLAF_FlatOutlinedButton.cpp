/*
 * Draws text toggles that have no body. The background pass paints only a grey 1-pixel frame, and
 * only while the pointer is over the button. The text pass writes the caption through the shared
 * drawCaption and textArea helpers, light grey when toggled on and dark grey when off. The
 * placeholder text "On/Off Button" is replaced by ON or OFF.
 */
#include "lookandfeel/VelkVORNIX_CLAF_FlatOutlinedButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkVORNIX_CLAF_FlatOutlinedButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                               bool isMouseOverButton, bool)
{
    // No body: the panel shows through; only a frame while the pointer is over the button.
    if (! isMouseOverButton)
        return;

    g.setColour (juce::Colour (0xffaaaaaa));
    g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
}

void VelkVORNIX_CLAF_FlatOutlinedButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const bool on = button.getToggleState();

    // The font height is 83 % of the button height: a 24-pixel button gives 19.92.
    g.setFont (juce::Font ("Robot Medium", (float) button.getHeight() * 0.83f, juce::Font::bold));
    g.setColour (juce::Colour (on ? 0xffdddddd : 0xff5f5f5f));

    auto text = button.getButtonText();
    if (text == "On/Off Button")
        text = on ? "ON" : "OFF";

    drawCaption (g, text, textArea (button));
}
