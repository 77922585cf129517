/*
 * Drawing helpers shared by several button looks. Colours come through colourOf, and captions go
 * through textArea and drawCaption, so every look reads colours and fits its text in the same way.
 */
#include "lookandfeel/VelkButtonLookParts.h"

namespace VelkButtonLookParts
{
    juce::Colour colourOf (const juce::Button& button, int colourId)
    {
        // Passing false stops findColour from searching parent components.
        return button.findColour (colourId, false);
    }

    juce::Colour hoverFill (const juce::Button& button, bool isMouseOverButton, bool isButtonDown)
    {
        if (isButtonDown)
            return colourOf (button, juce::TextButton::buttonOnColourId);

        const auto fill = colourOf (button, juce::TextButton::buttonColourId);
        // brighter(0.2f) lightens the off fill only while hovering; a pressed button shows the
        // plain on colour.
        return isMouseOverButton ? fill.brighter (0.2f) : fill;
    }

    void fillByToggleAndFrame (juce::Graphics& g, const juce::Button& button, juce::Colour frame)
    {
        g.setColour (colourOf (button, button.getToggleState() ? juce::TextButton::buttonOnColourId
                                                               : juce::TextButton::buttonColourId));
        g.fillAll();
        g.setColour (frame);
        g.drawRect (button.getLocalBounds().toFloat(), 1.0f);
    }

    void drawToggleCaption (juce::Graphics& g, const juce::Button& button, const juce::String& caption, float heightFactor)
    {
        // The font size follows the button's height. For example, a 20 px button with factor 0.85
        // gives 17.
        g.setFont (juce::Font ("Robot Medium", (float) button.getHeight() * heightFactor, juce::Font::bold));
        g.setColour (colourOf (button, button.getToggleState() ? juce::TextButton::textColourOnId
                                                               : juce::TextButton::textColourOffId));
        drawCaption (g, caption, textArea (button));
    }

    juce::Rectangle<int> textArea (const juce::Button& button)
    {
        // jmax keeps the area non-negative for buttons smaller than 4 by 2 px.
        return { 2, 1, juce::jmax (0, button.getWidth() - 4), juce::jmax (0, button.getHeight() - 2) };
    }

    void drawTopBarText (juce::Graphics& g, const juce::Button& button)
    {
        g.setFont (juce::Font ("Robot Bold", (float) button.getHeight() * 0.86f, juce::Font::bold));
        // isMouseButtonDown reports a press that started on this button, not the hover state.
        g.setColour (colourOf (button, button.isMouseButtonDown() ? juce::TextButton::textColourOnId
                                                                  : juce::TextButton::textColourOffId));
        drawCaption (g, button.getButtonText(), textArea (button));
    }

    void drawCaption (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
    {
        g.drawFittedText (text, area, juce::Justification::centred, 1, 0.3f);
    }
}
