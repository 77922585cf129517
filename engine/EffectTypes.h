#pragma once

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

    inline constexpr bool isDelayType (int type) noexcept
    {
        return type == fxDelay || type == fxEnvDelay || type == fxPingPong || type == fxReverseDelay || type == fxMTapDelay;
    }
}
