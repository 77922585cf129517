#include "lookandfeel/VelkCLAF_FxFuncOnOffButton.h"
#include "lookandfeel/VelkButtonLookParts.h"

using namespace VelkButtonLookParts;

void VelkCLAF_FxFuncOnOffButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                       bool, bool)
{
    fillByToggleAndFrame (g, button, juce::Colour (0xff080808));
}

void VelkCLAF_FxFuncOnOffButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The slot editor names the effect's switch by its text; the caption says what it does.
    const auto text = button.getButtonText();
    juce::String caption;

    if (text == "pingpong")
        caption = button.getToggleState() ? "ON" : "OFF";
    else if (text == "mtap")
        caption = "Sprd";

    drawToggleCaption (g, button, caption, 0.85f);
}
