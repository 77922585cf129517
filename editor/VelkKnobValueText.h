#pragma once

#include <juce_core/juce_core.h>

// Value texts and the centre detent shared by the knobs of the band, input/output and
// equaliser panels.
struct VelkKnobValueText
{
    // v with exactly two decimals: digits = trunc (|v| x 100 + 0.5), "-" in front of a negative v
    // (so a small negative value reads "-0.00"). JUCE 7's String (double, 2) rounds ties and
    // near-ties differently, so the texts are made here.
    static juce::String twoDecimals (double v);

    // The gain knobs' text for a knob value x: 24 x - 12 dB, "+" in front above 0 ("+2.40dB").
    static juce::String decibels (double x);

    // The pan knobs' text: "Left 100" .. "Center" .. "Right 100".
    static juce::String pan (double x);

    // Values strictly between 0.47 and 0.53 (as single-precision numbers) snap to 0.5.
    static double centreDetent (double x);
};
