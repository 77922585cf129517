#pragma once

#include <juce_core/juce_core.h>

// Panel lengths are fractions of the panel's width or height, taken in single precision.
namespace VelkPanelLayout
{
    // Rounded to the nearest whole pixel, a half to the even neighbour.
    inline int rnd (float fraction, int length) noexcept { return juce::roundToInt (fraction * (float) length); }

    // Truncated toward zero, where a panel's layout asks for it.
    inline int trunc (float fraction, int length) noexcept { return (int) (fraction * (float) length); }
}
