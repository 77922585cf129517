/*
 * Builds the knob texts digit by digit from a knob value in 0..1, and snaps values near the middle
 * to 0.5.
 */
#include "editor/VelkKnobValueText.h"
#include <cmath>

juce::String VelkKnobValueText::twoDecimals (double v)
{
    const auto digits = (juce::int64) std::floor (std::abs (v) * 100.0 + 0.5);
    // For v = 0.05, digits and fraction are both 5, and the padding zero gives "0.05".
    const auto fraction = (int) (digits % 100);

    return juce::String (v < 0.0 ? "-" : "")
         + juce::String (digits / 100) + "."
         + (fraction < 10 ? "0" : "") + juce::String (fraction);
}

juce::String VelkKnobValueText::decibels (double x)
{
    const double d = 24.0 * x - 12.0;
    return (d > 0.0 ? "+" : "") + twoDecimals (d) + "dB";
}

juce::String VelkKnobValueText::pan (double x)
{
    if (x == 0.5)
        return "Center";

    if (x < 0.5)
        return "Left " + juce::String ((int) std::floor ((-99.0 * x) * 2.0 + 100.0));

    return "Right " + juce::String ((int) std::floor (((x - 0.5) * 99.0) * 2.0 + 1.0));
}

double VelkKnobValueText::centreDetent (double x)
{
    return (x > (double) 0.47f && x < (double) 0.53f) ? 0.5 : x;
}
