#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An effect slot's knob. Its value (0..1) is shown in the popup bubble as a quantity of the
// effect the slot holds: milliseconds, a note value, hertz, decibels, a ratio, a vowel...
class VelkVORNIX_FxKnobValuePopupDisp : public juce::Slider
{
public:
    explicit VelkVORNIX_FxKnobValuePopupDisp (const juce::String& componentName);
    ~VelkVORNIX_FxKnobValuePopupDisp() override;

    juce::String getTextFromValue (double x) override;

    int effectType = 0;       // the slot's effect (0..28); None and separators show no text
    int knobIndex = 0;        // 0..4 for knobs 1..5
    bool tempoSynced = false; // knob 1 of the delays shows note values while this is set

    // Value texts, x being the knob value 0..1; lo and hi are the ends of an exponential range.
    static juce::String formatMilliseconds (double x, double lo, double hi);
    static juce::String formatTempoNote (double x);
    static juce::String formatPercent (double x);
    static juce::String formatPan (double x);
    static juce::String formatFrequency (double x, double lo, double hi);
    static juce::String formatSignedDb (double x);
    static juce::String formatRatio (double x);
    static juce::String formatLevelDb (double x);

    // A number as printf's %g writes it: six significant digits, no trailing zeros.
    static juce::String shortForm (double v);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_FxKnobValuePopupDisp)
};
