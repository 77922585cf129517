#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The set-up that every rotary knob of the band, crossover, input/output and equaliser panels
// shares: drawn by the panel's look, dragged round, no text box, 0.5 on a double click.
// Knobs stop at both ends: with JUCE 7 a rotary knob that does not wraps drags and wheel moves
// round modulo 1, and since a mouse-down is already a drag, a click on a knob at its maximum
// would send it to its minimum.
namespace VelkPanelKnob
{
    inline void setUp (juce::Slider& knob, juce::LookAndFeel& look, float startAngle, float endAngle)
    {
        knob.setLookAndFeel (&look);
        knob.setRotaryParameters (startAngle, endAngle, true);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        knob.setDoubleClickReturnValue (true, 0.5);
        knob.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff999999));
        knob.setColour (juce::Slider::thumbColourId, juce::Colour (0xff808080));
        knob.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffeeeeee));
        knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
    }

    // A knob with a meaningful centre: its track leaves a gap at the top, which 0.5 points into,
    // and its value shows in a bubble inside the panel while it is dragged.
    inline void setUpBipolar (juce::Slider& knob, juce::LookAndFeel& look, juce::Component& panel)
    {
        setUp (knob, look, 1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi);
        knob.setPopupDisplayEnabled (true, false, &panel);
    }
}
