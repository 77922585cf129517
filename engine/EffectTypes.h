#pragma once

#include <algorithm>
#include <cmath>

// Effect types in slot order (effectTypeIndex). Type parameters hold 0..28; 24..28 act as None.
namespace velk
{
    enum EffectType
    {
        fxNone = 0, fxDelay, fxEnvDelay, fxPingPong, fxReverb, fxChorus, fxFlanger, fxPhaser, fxComb,
        fxTremoloPan, fxRandomPan, fxRingMod, fxFormant, fxFreqShifter, fxPitchShifter, fxClipper, fxLofi,
        fxOverDrive, fxCompressor, fxEnvShaper, fxGate, fxHPLP, fxReverseDelay, fxMTapDelay,
        numEffectTypes
    };

    // Menu texts, by effectTypeIndex.
    inline constexpr const char* effectTypeNames[numEffectTypes] = {
        "None", "Delay", "EnvDelay", "PingPong", "Reverb", "Chorus", "Flanger", "Phaser", "Comb Filter",
        "Tremolo/Pan", "Random Pan", "RingMod", "Formant", "Freq Shifter", "Pitch Shifter", "Clipper", "Lofi",
        "OverDrive", "Compressor", "EnvShaper", "Gate", "HPLP", "Reverse Delay", "M-Tap Delay"
    };

    // The type a type parameter's value selects: its whole part (stored states and presets rely on
    // the truncation), 0 for a value that is not finite. The effect menu shows the same type.
    inline int effectTypeFromValue (float value) noexcept
    {
        return std::isfinite (value) ? (int) std::clamp (value, -1.0f, 1000.0f) : 0;
    }

    inline constexpr bool isDelayType (int type) noexcept
    {
        return type == fxDelay || type == fxEnvDelay || type == fxPingPong || type == fxReverseDelay || type == fxMTapDelay;
    }
}
