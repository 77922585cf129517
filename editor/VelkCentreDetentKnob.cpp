#include "editor/VelkCentreDetentKnob.h"
#include "editor/VelkKnobValueText.h"
#include <cmath>

double VelkCentreDetentKnob::snapValue (double value, DragMode mode)
{
    if (pressing)
        return value;

    // Wheel and other steps: getValue() is still the value the step starts from.
    if (mode == notDragging && std::abs (value - 0.5) >= std::abs (getValue() - 0.5))
        return value;

    return VelkKnobValueText::centreDetent (value);
}

void VelkCentreDetentKnob::mouseDown (const juce::MouseEvent& e)
{
    const juce::ScopedValueSetter<bool> press (pressing, true);
    juce::Slider::mouseDown (e);
}
