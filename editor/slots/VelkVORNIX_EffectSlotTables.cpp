/*
 * Constant data a slot editor looks up when its effect changes: menu texts, knob captions,
 * colours, default knob and button values, and the caption of function button 1. Each table but
 * knobCaptions is indexed by the menu item index, so rows must stay in menuTexts order; adding or
 * moving an effect means editing every table, the knob-count masks and the switch in
 * functionButton1Caption together.
 */
#include "editor/slots/VelkVORNIX_EffectSlotTables.h"

namespace velkslots
{
    // Indices 0..23 are the effect types, 24..28 the separators. An extra entry fails to compile,
    // but a missing one leaves a null pointer at the end, since the remaining elements are
    // zero-initialised.
    const char* const menuTexts[numMenuItems] = {
        "None", "Delay", "EnvDelay", "PingPong", "Reverb", "Chorus", "Flanger", "Phaser", "Comb",
        "Tremolo/Pan", "Random Pan", "Ring Mod", "Formant", "Freq Shift", "Pitch Shift", "Clipper", "Lofi",
        "OverDrive", "Compressor", "EnvShaper", "Gate", "HPLP", "RvrsDelay", "M-Tap",
        "--------", "--------", "--------", "--------", "--------"
    };

    // Only 24 rows, one per effect type, so only types 0..23 may index it. "---" marks a knob the
    // effect does not use, such as knob 5 of Reverb, Ring Mod, Pitch Shift, EnvShaper and HPLP.
    const char* const knobCaptions[numEffects][numKnobs] = {
        { "---",    "---",     "---",     "---",    "---" },  // None
        { "Time",   "FB",      "HiDamp",  "Pan",    "Lev" },  // Delay
        { "Time",   "Env",     "FB",      "Pan",    "Lev" },  // EnvDelay
        { "Time",   "Offset",  "FB",      "BP",     "Lev" },  // PingPong
        { "Pre",    "Decay",   "HiDamp",  "Mix",    "---" },  // Reverb
        { "Rate",   "Mod",     "FB",      "Gain",   "D/W" },  // Chorus
        { "Rate",   "Mod",     "FB",      "Gain",   "D/W" },  // Flanger
        { "Rate",   "Mod",     "FB",      "Gain",   "D/W" },  // Phaser
        { "Rate",   "Mod",     "Delay",   "FB",     "D/W" },  // Comb
        { "Rate",   "Mod",     "Sin/Squ", "Gain",   "D/W" },  // Tremolo/Pan
        { "Rate",   "Range",   "Smooth",  "Gain",   "D/W" },  // Random Pan
        { "Rate",   "Sin/Squ", "Gain",    "D/W",    "---" },  // Ring Mod
        { "Rate",   "Mod",     "Vowel",   "Gain",   "D/W" },  // Formant
        { "Shift",  "Offset",  "FB",      "Gain",   "D/W" },  // Freq Shift
        { "Shift",  "Offset",  "Gain",    "D/W",    "---" },  // Pitch Shift
        { "Thresh", "Bias",    "HiDamp",  "Gain",   "D/W" },  // Clipper
        { "Rate",   "Mod",     "Lofi",    "HiDamp", "D/W" },  // Lofi
        { "Rect",   "Drive",   "HiDamp",  "D/W",    "Vol" },  // OverDrive
        { "Thresh", "Ratio",   "Atk",     "Rel",    "Gain" }, // Compressor
        { "Attack", "Sustain", "Gain",    "D/W",    "---" },  // EnvShaper
        { "Thresh", "Atk",     "Rel",     "Gain",   "D/W" },  // Gate
        { "LoDamp", "HiDamp",  "Gain",    "Vol",    "---" },  // HPLP
        { "Time",   "FB",      "HiDamp",  "Offset", "Lev" },  // RvrsDelay
        { "Time",   "Mode",    "FB",      "HiDamp", "Lev" }   // M-Tap
    };

    // ARGB values as juce::Colour takes them; None and all five separators share one value, so
    // every empty entry looks the same.
    const juce::uint32 effectColours[numMenuItems] = {
        0xff323232, 0xff72c076, 0xffbadcad, 0xff808000, 0xffb3ffff, 0xff2196f3, 0xffadcc29, 0xffff9447,
        0xff28cecd, 0xff96514d, 0xffc0a2c7, 0xffe56afb, 0xff8da0b6, 0xfff2dea8, 0xfff09199, 0xffffd700,
        0xffc0c0c0, 0xff547858, 0xffff5148, 0xffd2a446, 0xffe8d3d1, 0xffd8e698, 0xffddbb99, 0xffa5c9c1,
        0xff323232, 0xff323232, 0xff323232, 0xff323232, 0xff323232
    };

    // Knobs 1-5 as values 0..1, then function buttons 1-4. Chorus's button 1 is the only nonzero
    // button column, so Chorus is the only choice that switches a function button on.
    const float effectDefaults[numMenuItems][numKnobs + numFunctionButtons] = {
        { 0,     0,    0,    0,    0,    0, 0, 0, 0 },  // None
        { 0.5f,  0.5f, 0,    0.5f, 0.5f, 0, 0, 0, 0 },  // Delay
        { 0.5f,  0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0 },  // EnvDelay
        { 0.5f,  0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0 },  // PingPong
        { 0.3f,  0.5f, 0.5f, 0.5f, 0,    0, 0, 0, 0 },  // Reverb
        { 0.3f,  0.5f, 0,    0,    0.5f, 1, 0, 0, 0 },  // Chorus
        { 0.35f, 0.6f, 0.5f, 0,    0.5f, 0, 0, 0, 0 },  // Flanger
        { 0.35f, 0.5f, 0.5f, 0,    0.5f, 0, 0, 0, 0 },  // Phaser
        { 0.35f, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0 },  // Comb
        { 0.4f,  1,    0,    0,    1,    0, 0, 0, 0 },  // Tremolo/Pan
        { 0.5f,  0.5f, 0,    0,    1,    0, 0, 0, 0 },  // Random Pan
        { 0.3f,  0,    0,    0.5f, 0,    0, 0, 0, 0 },  // Ring Mod
        { 0.3f,  0,    0,    0,    1,    0, 0, 0, 0 },  // Formant
        { 0,     0,    0,    0,    1,    0, 0, 0, 0 },  // Freq Shift
        { 0,     0,    0,    1,    0,    0, 0, 0, 0 },  // Pitch Shift
        { 1,     0,    0,    0,    1,    0, 0, 0, 0 },  // Clipper
        { 0.3f,  0,    0,    0,    1,    0, 0, 0, 0 },  // Lofi
        { 0,     0,    0,    1,    1,    0, 0, 0, 0 },  // OverDrive
        { 1,     0,    0.3f, 0.5f, 0,    0, 0, 0, 0 },  // Compressor
        { 0,     0,    0,    1,    0,    0, 0, 0, 0 },  // EnvShaper
        { 0.5f,  0.3f, 0.5f, 0,    1,    0, 0, 0, 0 },  // Gate
        { 0,     0,    0,    1,    0,    0, 0, 0, 0 },  // HPLP
        { 0.5f,  0.5f, 0,    0,    0.5f, 0, 0, 0, 0 },  // RvrsDelay
        { 0.5f,  0,    0.5f, 0,    0.5f, 0, 0, 0, 0 },  // M-Tap
        { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0, 0, 0, 0, 0 }
    };

    juce::String functionButton1Caption (int type)
    {
        switch (type)
        {
            // Delay, EnvDelay, PingPong, RvrsDelay and M-Tap.
            case 1: case 2: case 3: case 22: case 23:
                return "Sync";
            // Chorus, Flanger, Phaser, Comb, Tremolo/Pan, Ring Mod, Formant, Freq Shift and Lofi.
            case 5: case 6: case 7: case 8: case 9: case 11: case 12: case 13: case 16:
                return "Width";
            // Pitch Shift.
            case 14:
                return "Detune";
            // Clipper.
            case 15:
                return "Fold";
            // Reached by None, Reverb, Random Pan, OverDrive through HPLP, the separators and any
            // out-of-range value such as -1.
            default:
                return "---";
        }
    }
}
