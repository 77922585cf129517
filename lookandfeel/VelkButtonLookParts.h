#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Small drawing pieces that several button looks share.
namespace VelkButtonLookParts
{
    // A TextButton colour as the look sees it: the button's own, else the look's; never a parent's.
    juce::Colour colourOf (const juce::Button&, int colourId);

    // The flat fill of the top bar's buttons: the on colour while pressed, else the off colour,
    // brightened while the mouse is over the button.
    juce::Colour hoverFill (const juce::Button&, bool isMouseOverButton, bool isButtonDown);

    // Fill by toggle state (on colour when on) with a 1-px frame inside the button's edge.
    void fillByToggleAndFrame (juce::Graphics&, const juce::Button&, juce::Colour frame);

    // The effect slot buttons' caption: "Robot Medium" at a fraction of the button's height, in
    // the text colour of its toggle state.
    void drawToggleCaption (juce::Graphics&, const juce::Button&, const juce::String& caption, float heightFactor);

    // The button's bounds less 2 px left and right and 1 px top and bottom.
    juce::Rectangle<int> textArea (const juce::Button&);

    // The top bar's text: "Robot Bold" at 0.86 of the height in the off text colour, in the on
    // text colour while a mouse button pressed on the button is held (even when dragged off it).
    void drawTopBarText (juce::Graphics&, const juce::Button&);

    // One centred line, squeezed down to 0.3 of its width before JUCE shortens it.
    void drawCaption (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area);
}
