/*
 * The effect slot's on/off switch. The background uses fillByToggleAndFrame with a fixed colour.
 * The caption uses drawToggleCaption with ON or OFF taken from the toggle state and a factor of
 * 0.93. The hover and press flags are unused.
 */
#include "lookandfeel/VelkVORNIX_FxPanel_OnOffButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkVORNIX_FxPanel_OnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                           bool, bool)
{
    fillByToggleAndFrame (g, button, juce::Colour (0xff121212));
}

void VelkVORNIX_FxPanel_OnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Always the state, never the button's own text.
    drawToggleCaption (g, button, button.getToggleState() ? "ON" : "OFF", 0.93f);
}
