#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A knob of the band, input/output and equaliser panels: values strictly between 0.47 and 0.53
// snap to 0.5 (0 dB, 100 %, "Center", the middle of a frequency range).
//
// The detent holds a drag but never traps the knob: a wheel notch (0.0293 of the range on Linux)
// is smaller than the detent, so the wheel snaps only on its way to the centre, never out of it;
// and a plain click (JUCE treats a mouse-down as a drag) leaves the value as it is.
class VelkCentreDetentKnob : public juce::Slider
{
public:
    double snapValue (double value, DragMode) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    bool pressing = false;
};
