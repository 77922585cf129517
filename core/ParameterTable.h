#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The plug-in's 216 parameters in their fixed order. Row k is processor parameter k, and
// every part of the core that addresses a parameter by number relies on this order.
class ParameterTable
{
public:
    static constexpr int numParameters = 216;
    static constexpr int bandBlockSize = 63;
    static constexpr int masterBlockStart = 189;
    static constexpr int numEffectTypeValues = 28; // effect-type parameters run 0..28

    ParameterTable() = default;
    ~ParameterTable() = default;

    void build();

    // First row of a band's block: 0 (low), 63 (mid), 126 (high).
    static constexpr int bandStart (int band) noexcept { return band * bandBlockSize; }
    static constexpr int slotTypeRow (int band, int slot) noexcept { return bandStart (band) + 7 + slot; }      // slot 1..5
    static constexpr int slotOnOffRow (int band, int slot) noexcept { return bandStart (band) + 12 + slot; }    // slot 1..5
    static constexpr int slotKnobRow (int band, int slot, int knob) noexcept { return bandStart (band) + 18 + 9 * (slot - 1) + (knob - 1); }
    static constexpr int slotButtonRow (int band, int slot, int button) noexcept { return bandStart (band) + 23 + 9 * (slot - 1) + (button - 1); }

    juce::StringArray ids;
    juce::StringArray names;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaults;
};
