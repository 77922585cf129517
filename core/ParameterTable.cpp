/*
 * Fills the four parallel arrays of ParameterTable (ids, names, ranges, defaults) so that index k
 * describes processor parameter k. build first gives all 216 rows a placeholder. It then
 * overwrites them through one helper: three alike 63-row band blocks placed by the header's row
 * functions, then the master rows 189 to 215 at fixed numbers. By the end every row has been set
 * exactly once. build clears first, so calling it again rebuilds the same table rather than
 * appending.
 */
#include "core/ParameterTable.h"

namespace
{
    // The arguments are start, end, interval and skew. An interval of 0 is continuous and a skew
    // of 1 is linear, so on these rows a plain value equals its normalised one.
    juce::NormalisableRange<float> plainRange()      { return { 0.0f, 1.0f, 0.0f, 1.0f }; }
    // Effect types are continuous over 0..28, so normalised 0.5 maps to type 14.
    juce::NormalisableRange<float> effectTypeRange() { return { 0.0f, (float) ParameterTable::numEffectTypeValues, 0.0f, 1.0f }; }
    // An interval of 1 leaves only the values 0 and 1.
    juce::NormalisableRange<float> lockRange()       { return { 0.0f, 1.0f, 1.0f, 1.0f }; }

    struct BandNaming
    {
        const char* idPrefix;
        const char* namePrefix;
        const char* word;
    };

    const BandNaming bandNaming[] = { { "lowband_",  "LowBand ",  "Low" },
                                      { "midband_",  "MidBand ",  "Mid" },
                                      { "highband_", "HighBand ", "High" } };
}

void ParameterTable::build()
{
    ids.clearQuick();
    names.clearQuick();
    ranges.clearQuick();
    defaults.clearQuick();

    // The placeholders give every row a position first, so each set below writes at its own row
    // number whatever order the calls come in.
    for (int i = 0; i < numParameters; ++i)
    {
        ids.add ({});
        names.add ({});
        ranges.add (plainRange());
        defaults.add (0.0f);
    }

    auto set = [this] (int row, const juce::String& id, const juce::String& name,
                       juce::NormalisableRange<float> range, float def)
    {
        ids.set (row, id);
        names.set (row, name);
        ranges.set (row, range);
        defaults.set (row, def);
    };

    // Band b uses rows bandStart(b) to bandStart(b)+62: eight channel controls, five slot types,
    // five slot switches, then nine rows per slot (five knobs, four buttons). For example,
    // slotKnobRow(1, 3, 2) = 63 + 18 + 18 + 1 = 100, which gets the id "midband_fx3knob2" and the
    // name "Mid FX3 Knob2".
    for (int band = 0; band < 3; ++band)
    {
        const auto& bn = bandNaming[band];
        const int b = bandStart (band);
        const juce::String idp (bn.idPrefix), np (bn.namePrefix), word (bn.word);

        set (b + 0, idp + "input",  np + "Input",  plainRange(), 0.5f);
        set (b + 1, idp + "width",  np + "Width",  plainRange(), 0.5f);
        set (b + 2, idp + "pan",    np + "Pan",    plainRange(), 0.5f);
        set (b + 3, idp + "output", np + "Output", plainRange(), 0.5f);
        set (b + 4, idp + "limit",  np + "Limit",  plainRange(), 0.0f);
        set (b + 5, idp + "mute",   np + "Mute",   plainRange(), 0.0f);
        set (b + 6, idp + "solo",   np + "Solo",   plainRange(), 0.0f);
        set (b + 7, idp + "bypass", np + "Bypass", plainRange(), 0.0f);

        // Slot types sit at bandStart+8 to +12; the high band's slot 1 is row 134,
        // "highband_fxslot1".
        for (int n = 1; n <= 5; ++n)
            set (slotTypeRow (band, n), idp + "fxslot" + juce::String (n), word + " FX Type" + juce::String (n), effectTypeRange(), 0.0f);

        for (int n = 1; n <= 5; ++n)
            set (slotOnOffRow (band, n), idp + "slotonoff" + juce::String (n), word + " Slot OnOff" + juce::String (n), plainRange(), 1.0f);

        for (int s = 1; s <= 5; ++s)
        {
            const juce::String ss (s);

            for (int k = 1; k <= 5; ++k)
                set (slotKnobRow (band, s, k), idp + "fx" + ss + "knob" + juce::String (k),
                     word + " FX" + ss + " Knob" + juce::String (k), plainRange(), 0.0f);

            for (int bt = 1; bt <= 4; ++bt)
                set (slotButtonRow (band, s, bt), idp + "fx" + ss + "button" + juce::String (bt),
                     word + " FX" + ss + " Button" + juce::String (bt), plainRange(), 0.0f);
        }
    }

    // The master block starts at masterBlockStart, right after the high band's last row 188. Its
    // rows are numbered literally rather than derived.
    set (189, "masterfx_type",  "Master FX Type",   effectTypeRange(), 0.0f);
    set (190, "masterfx_onoff", "Master FX ON/OFF", plainRange(),      1.0f);

    // The knobs take rows 191 to 195 and the buttons 196 to 199, the same five-then-four layout as
    // a band slot.
    for (int k = 1; k <= 5; ++k)
        set (190 + k, "masterfx_knob" + juce::String (k), "Master FX Knob" + juce::String (k), plainRange(), 0.0f);

    for (int bt = 1; bt <= 4; ++bt)
        set (195 + bt, "masterfx_button" + juce::String (bt), "Master FX Button" + juce::String (bt), plainRange(), 0.0f);

    set (200, "mastereq_onoff",    "Master EQ ON/OFF",  plainRange(), 0.0f);
    set (201, "mastereq_lowgain",  "Master Low Gain",   plainRange(), 0.5f);
    set (202, "mastereq_lowfreq",  "Master Low Freq",   plainRange(), 0.5f);
    set (203, "mastereq_midgain",  "Master Mid Gain",   plainRange(), 0.5f);
    set (204, "mastereq_midfreq",  "Master Mid Freq",   plainRange(), 0.5f);
    set (205, "mastereq_highgain", "Master High Gain",  plainRange(), 0.5f);
    set (206, "mastereq_highfreq", "Master High Freq",  plainRange(), 0.5f);
    set (207, "master_input",      "Master Input",      plainRange(), 0.5f);
    set (208, "master_output",     "Master Output",     plainRange(), 0.5f);
    set (209, "master_width",      "dummy",             plainRange(), 0.5f);
    set (210, "master_pan",        "Master Pan",        plainRange(), 0.5f);
    set (211, "master_limit",      "Master Limiter",    plainRange(), 0.0f);
    set (212, "master_bypass",     "Master Bypass",     plainRange(), 0.0f);
    set (213, "lowmid_freq",       "Low/Mid Freq",      plainRange(), 0.5f);
    set (214, "midhigh_freq",      "Mid/High Freq",     plainRange(), 0.5f);
    set (215, "inout_lock",        "InOut Lock",        lockRange(),  0.0f);
}
