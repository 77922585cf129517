#pragma once

#include <juce_graphics/juce_graphics.h>

// What a slot editor shows for each entry of its effect menu. Rows are the menu's item index:
// 0..23 the effects in effect-type order, 24..28 the five "--------" entries that close the menu.
namespace velkslots
{
    constexpr int numMenuItems = 29;
    constexpr int numEffects = 24;
    constexpr int numKnobs = 5;
    constexpr int numFunctionButtons = 4;

    // The six entries that hold no effect: None and the separators.
    constexpr bool isEmptyType (int type) noexcept { return type <= 0 || type >= numEffects; }

    // A type that addresses no row (no selection, or out of range) reads as None.
    constexpr int tableRow (int type) noexcept { return type < 0 || type >= numMenuItems ? 0 : type; }

    extern const char* const menuTexts[numMenuItems];
    extern const char* const knobCaptions[numEffects][numKnobs];
    extern const juce::uint32 effectColours[numMenuItems];

    // Knobs 1-5, then function buttons 1-4 (on when above 0).
    extern const float effectDefaults[numMenuItems][numKnobs + numFunctionButtons];

    // Caption of function button 1 ("Sync", "Width", "Detune", "Fold", else "---").
    juce::String functionButton1Caption (int type);

    // Bit masks over the type: effects that show five knobs, and those that show four.
    constexpr juce::uint32 fiveKnobMask = 0xD7B7EE;
    constexpr juce::uint32 fourKnobMask = 0x284810;

    constexpr bool inMask (juce::uint32 mask, int type) noexcept
    {
        return type >= 0 && type < 32 && ((mask >> type) & 1u) != 0;
    }
}
