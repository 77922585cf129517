/*
 * Both passes hand off to shared helpers. The background uses fillByToggleAndFrame with a fixed
 * colour. The caption uses drawToggleCaption with the button's own text and a factor of 0.85. The
 * hover and press flags are unused.
 */
#include "lookandfeel/VelkVORNIX_CLAF_FxPanel_Button.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkVORNIX_CLAF_FxPanel_Button::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                           bool, bool)
{
    fillByToggleAndFrame (g, button, juce::Colour (0xff080808));
}

void VelkVORNIX_CLAF_FxPanel_Button::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    drawToggleCaption (g, button, button.getButtonText(), 0.85f);
}
