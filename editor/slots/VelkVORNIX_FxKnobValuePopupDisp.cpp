/*
 * Turns a knob's 0..1 value into its popup text, chosen by the slot's effect type and the knob's
 * index. getTextFromValue looks up a Cell in valueTexts; its Text kind picks a formatter, and its
 * lo and hi give the ends of an exponential range. The static helpers do the arithmetic and
 * shortForm prints the number. effectType, knobIndex and tempoSynced are read on every call, so
 * the owning editor must set them before the popup shows.
 */
#include "editor/slots/VelkVORNIX_FxKnobValuePopupDisp.h"
#include "editor/slots/VelkVORNIX_EffectSlotTables.h"
#include "editor/VelkKnobValueText.h"

#include <cmath>
#include <cstdio>

namespace
{
    enum class Text
    {
        empty, delayTime, percent, plain, pan, bandPass, preDelay, hertz, milliseconds,
        gain, mix, panRange, vowel, tapPattern, compressionRatio, clipThreshold, level
    };

    struct Cell
    {
        Text text = Text::empty;
        double lo = 0, hi = 0;
    };

    // Only hertz and milliseconds cells carry a range; the other kinds leave lo and hi at 0.
    constexpr Cell hz (double lo, double hi) { return { Text::hertz, lo, hi }; }
    constexpr Cell ms (double lo, double hi) { return { Text::milliseconds, lo, hi }; }

    constexpr Cell delay { Text::delayTime }, pct { Text::percent }, plain { Text::plain }, pan { Text::pan },
                   gain { Text::gain }, mix { Text::mix }, none { Text::empty };

    // Row: effect type 1..23 (row 0 unused); column: knob 1..5.
    const Cell valueTexts[velkslots::numEffects][velkslots::numKnobs] = {
        { none, none, none, none, none },
        { delay, pct, pct, pan, plain },                                      // Delay
        { delay, pct, pct, pan, plain },                                      // EnvDelay
        { delay, pct, pct, { Text::bandPass }, plain },                       // PingPong
        { { Text::preDelay }, plain, pct, pct, none },                        // Reverb
        { hz (0.15, 0.75), pct, pct, gain, mix },                             // Chorus
        { hz (0.05, 10.0001), pct, pct, gain, mix },                          // Flanger
        { hz (0.05, 20.0001), pct, pct, gain, mix },                          // Phaser
        { hz (0.05, 20.0001), pct, ms (0.003, 0.0301), pct, mix },            // Comb
        { hz (0.1, 12.0001), pct, mix, gain, mix },                           // Tremolo/Pan
        { hz (0.1, 20.0001), { Text::panRange }, pct, gain, mix },            // Random Pan
        { hz (20.0001, 1000.0001), mix, gain, mix, none },                    // Ring Mod
        { hz (0.05, 8.0001), pct, { Text::vowel }, gain, mix },               // Formant
        { hz (10, 200.0001), pct, pct, gain, mix },                           // Freq Shift
        { hz (10, 200.0001), pct, gain, mix, none },                          // Pitch Shift
        { { Text::clipThreshold }, pct, pct, gain, mix },                     // Clipper
        { hz (0.05, 10.0001), pct, pct, pct, mix },                           // Lofi
        { pct, plain, pct, mix, plain },                                      // OverDrive
        { { Text::level }, { Text::compressionRatio }, ms (0.003, 0.101), ms (0.005, 1.001), gain }, // Compressor
        { pct, pct, gain, mix, none },                                        // EnvShaper
        { { Text::level }, ms (0.005, 0.501), ms (0.01, 1.501), gain, mix },  // Gate
        { plain, plain, gain, plain, none },                                  // HPLP
        { delay, pct, pct, pct, plain },                                      // RvrsDelay
        { delay, { Text::tapPattern }, pct, pct, plain }                      // M-Tap
    };

    // Ordered from longest to shortest; formatTempoNote reads them in reverse of the knob, so 1
    // gives "1/2" and 0 gives "1/32".
    const char* const noteTexts[] = { "1/2", "1/4T", "4/3", "1/4", "1/8T", "2/3", "1/8", "1/16T", "1/3",
                                      "1/16", "1/32T", "1/6", "1/32" };

    const char* const vowelTexts[] = { "i i i", "e e e", "a a a", "o o o", "u u u" };

    const char* const tapPatterns[] = { "o x x x", "x o x x", "x x o x", "x x x o", "o o x x", "x o o x",
                                        "x x o o", "o x o x", "x o x o", "o o o x", "x o o o", "o o o o" };

    // lo * (hi / lo)^x, through the logarithms as the knob's curves are defined.
    double exponentialCurve (double x, double lo, double hi)
    {
        // x = 0 returns lo and x = 1 returns hi; both must be above 0, as the log of 0 or less is
        // not finite.
        const double lnLo = std::log (lo);
        return std::exp (lnLo + (std::log (hi) - lnLo) * x);
    }

    // A whole-number index of a value that may lie anywhere (the slider keeps it in 0..1).
    int truncatedIndex (double v, int lo, int hi)
    {
        // Clamps to one step outside lo..hi, so callers still test the result: in formatTempoNote,
        // x = 1.1 gives 13 - 13.2 = -0.2, which truncates to 0 and becomes an empty text.
        return (int) juce::jlimit ((double) lo - 1.0, (double) hi + 1.0, std::trunc (v));
    }

    juce::String percentOrPlain (double x, const char* unit)
    {
        // Floors to a whole number within 0..100: x = 0.456 shows "45 %", and x = 1.2 still shows
        // "100 %".
        const double p = juce::jlimit (0.0, 100.0, std::floor (100.0 * x));
        return VelkVORNIX_FxKnobValuePopupDisp::shortForm (p) + unit;
    }
}

VelkVORNIX_FxKnobValuePopupDisp::VelkVORNIX_FxKnobValuePopupDisp (const juce::String& componentName)
    : juce::Slider (componentName)
{
}

VelkVORNIX_FxKnobValuePopupDisp::~VelkVORNIX_FxKnobValuePopupDisp() = default;

juce::String VelkVORNIX_FxKnobValuePopupDisp::shortForm (double v)
{
    // -0.0 compares equal to 0.0, so this stores positive zero in its place.
    if (v == 0.0)
        v = 0.0; // no "-0"

    char buffer[32];
    std::snprintf (buffer, sizeof (buffer), "%g", v);
    return buffer;
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatMilliseconds (double x, double lo, double hi)
{
    // Floors to whole milliseconds, then clamps to 3..1500: on the delay range 0.03..1.0, x = 1
    // gives 1000 ms and x = 0 about 30 ms.
    double m = std::floor (1000.0 * exponentialCurve (x, lo, hi));
    m = m < 3.0 ? 3.0 : juce::jmin (m, 1500.0);
    return shortForm (m) + " ms";
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatTempoNote (double x)
{
    // x = 1 maps to index 1 and x = 0 to 13: x = 0.5 gives 7, so noteTexts[6], "1/8".
    const int i = truncatedIndex (13.0 - 12.0 * x, 1, 13);
    return juce::isPositiveAndBelow (i - 1, 13) ? juce::String (noteTexts[i - 1]) : juce::String();
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatPercent (double x)
{
    return percentOrPlain (x, " %");
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatPan (double x)
{
    return VelkKnobValueText::pan (x);
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatFrequency (double x, double lo, double hi)
{
    // Floors to thousandths of a hertz, so the shown value never rounds up.
    return shortForm (std::floor (1000.0 * exponentialCurve (x, lo, hi)) / 1000.0) + " Hz";
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatSignedDb (double x)
{
    // Spans 0..12 dB: x = 0.5 gives 6 dB before the two-decimal text.
    return "+" + VelkKnobValueText::twoDecimals (12.0 * x) + " dB";
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatRatio (double x)
{
    // x = 0.25 gives "75 : 25", and x = 1 gives "0 : 100".
    const float a = (float) std::floor (100.0 * (1.0 - x));
    const double b = std::floor (100.0 - (double) a);
    return shortForm (a) + " : " + shortForm (b);
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::formatLevelDb (double x)
{
    // Linear from -60 to +6 dB, floored to hundredths: x = 0 shows "-60 dB", x = 1 shows "6 dB".
    const float d = (float) (66.0 * x - 60.0);
    const float v = (float) std::floor (100.0f * d) / 100.0f;
    return shortForm (v) + " dB";
}

juce::String VelkVORNIX_FxKnobValuePopupDisp::getTextFromValue (double x)
{
    const int type = effectType;

    // isEmptyType rejects type 0 and every type of 24 and above, which keeps the valueTexts lookup
    // within its 24 rows; NaN or infinite values show nothing.
    if (velkslots::isEmptyType (type) || ! juce::isPositiveAndBelow (knobIndex, velkslots::numKnobs)
        || ! std::isfinite (x))
        return {};

    const auto& cell = valueTexts[type][knobIndex];

    switch (cell.text)
    {
        case Text::delayTime:
            // Knob 1 of the delays shows note names while tempoSynced is set, else 30..1000 ms.
            return tempoSynced ? formatTempoNote (x) : formatMilliseconds (x, 0.03, 1.0);

        case Text::percent:      return formatPercent (x);
        case Text::plain:        return percentOrPlain (x, "");
        case Text::pan:          return formatPan (x);
        case Text::hertz:        return formatFrequency (x, cell.lo, cell.hi);
        case Text::milliseconds: return formatMilliseconds (x, cell.lo, cell.hi);
        case Text::gain:         return formatSignedDb (x);
        case Text::mix:          return formatRatio (x);
        case Text::level:        return formatLevelDb (x);

        case Text::bandPass:
        {
            // Exponential in x, floored to hundredths and held within 300..5000 Hz.
            double v = std::floor (100.0 * std::exp (2.8134107167600373 * x + 5.703782474656201)) / 100.0;
            v = v < 300.0 ? 300.0 : juce::jmin (v, 5000.0);
            return shortForm (v) + " Hz";
        }

        case Text::preDelay:
        {
            // Exponential in x, floored to hundredths of a millisecond and held within 1..500 ms.
            double v = std::floor (100000.0 * std::exp (6.2166061010848646 * x - 6.907755278982137)) / 100.0;
            v = v < 1.0 ? 1.0 : juce::jmin (v, 500.0);
            return shortForm (v) + " ms";
        }

        case Text::panRange:
            // Linear 10..100 %: x = 0 gives "10 %", x = 1 gives "100 %".
            return shortForm (std::floor (1000.0 * (90.0 * x + 10.0)) / 1000.0) + " %";

        case Text::vowel:
        {
            const int i = truncatedIndex (4.0 * x, 0, 4);
            // x = 0.6 gives 2.4, so "a a a"; x outside 0..1 can give -1 or 5, which show nothing.
            return juce::isPositiveAndBelow (i, 5) ? juce::String (vowelTexts[i]) : juce::String();
        }

        case Text::tapPattern:
            // The second clamp turns 12 (from x = 1) into 11, "o o o o", so this kind never shows
            // an empty text; x = 0.5 gives 6, "x x o o".
            return tapPatterns[juce::jlimit (0, 11, truncatedIndex (12.0 * x, 0, 11))];

        case Text::compressionRatio:
            // x = 0 gives exp(0) = 1, so "1 : 1"; the second number grows with x and is floored to
            // hundredths.
            return "1 : " + shortForm (std::floor (100.0 * std::exp (4.605170185988092 * x)) / 100.0);

        case Text::clipThreshold:
        {
            // Maps x to a gain of 0.1..1 and shows it in decibels: x = 1 gives "0 dB".
            const float t = 20.0f * std::log10 ((float) (0.9 * x + 0.1));
            const float v = (float) std::floor (100.0f * t) / 100.0f;
            return shortForm (v) + " dB";
        }

        // Unused knobs, such as knob 5 of Reverb, fall through to an empty text.
        case Text::empty:
            break;
    }

    return {};
}
