#pragma once

#include <array>
#include <functional>
#include <string>
#include "core/VelkvornixAudioProcessor.h"
#include "core/ParameterTable.h"
#include "engine/EffectTypes.h"

// Named patches that the benchmark and the real-time safety test run, set the way the core sets
// parameters (setParameterByIndex, message thread), with every effect's knobs at musically
// typical values: the effect's own defaults, moved where a default leaves the effect idle.
namespace velkpatch
{
    constexpr int masterSlot = 3; // "band" index of the master slot in setSlot
    constexpr int masterTypeRow = 189, masterOnOffRow = 190, masterKnobRow = 191, masterButtonRow = 196;

    struct SlotSetting
    {
        std::array<float, 5> knobs;
        std::array<float, 4> buttons;
    };

    inline SlotSetting typicalSetting (int type)
    {
        switch (type)
        {
            case velk::fxDelay:        return { { 0.5f, 0.4f, 0.3f, 0.5f, 0.5f }, {} };
            case velk::fxEnvDelay:     return { { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, {} };
            case velk::fxPingPong:     return { { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f }, { 0.0f, 0.0f, 0.0f, 1.0f } };
            case velk::fxReverb:       return { { 0.3f, 0.5f, 0.5f, 0.5f, 0.0f }, {} };
            case velk::fxChorus:       return { { 0.3f, 0.5f, 0.0f, 0.0f, 0.5f }, { 1.0f, 0.0f, 0.0f, 0.0f } };
            case velk::fxFlanger:      return { { 0.35f, 0.6f, 0.5f, 0.0f, 0.5f }, {} };
            case velk::fxPhaser:       return { { 0.35f, 0.5f, 0.5f, 0.0f, 0.5f }, {} };
            case velk::fxComb:         return { { 0.35f, 0.5f, 0.5f, 0.5f, 0.5f }, {} };
            case velk::fxTremoloPan:   return { { 0.4f, 0.6f, 0.0f, 0.0f, 1.0f }, {} };
            case velk::fxRandomPan:    return { { 0.5f, 0.5f, 0.3f, 0.0f, 1.0f }, {} };
            case velk::fxRingMod:      return { { 0.3f, 0.0f, 0.0f, 0.5f, 0.0f }, {} };
            case velk::fxFormant:      return { { 0.3f, 0.5f, 0.5f, 0.0f, 1.0f }, {} };
            case velk::fxFreqShifter:  return { { 0.3f, 0.0f, 0.2f, 0.0f, 0.5f }, {} };
            case velk::fxPitchShifter: return { { 0.7f, 0.0f, 0.0f, 0.5f, 0.0f }, {} };
            case velk::fxClipper:      return { { 0.5f, 0.0f, 0.3f, 0.0f, 1.0f }, {} };
            case velk::fxLofi:         return { { 0.3f, 0.2f, 0.5f, 0.3f, 1.0f }, {} };
            case velk::fxOverDrive:    return { { 0.0f, 0.5f, 0.3f, 1.0f, 1.0f }, {} };
            case velk::fxCompressor:   return { { 0.6f, 0.5f, 0.3f, 0.5f, 0.0f }, {} };
            case velk::fxEnvShaper:    return { { 0.7f, 0.4f, 0.0f, 1.0f, 0.0f }, {} };
            case velk::fxGate:         return { { 0.2f, 0.3f, 0.5f, 0.0f, 1.0f }, {} };
            case velk::fxHPLP:         return { { 0.2f, 0.3f, 0.0f, 1.0f, 0.0f }, {} };
            case velk::fxReverseDelay: return { { 0.5f, 0.5f, 0.3f, 0.0f, 0.5f }, {} };
            case velk::fxMTapDelay:    return { { 0.5f, 0.0f, 0.5f, 0.3f, 0.5f }, {} };
            default:                   return {};
        }
    }

    // Puts an effect with its typical settings into slot 1..5 of band 0..2, or into the master
    // slot (band masterSlot). The slot is switched on.
    inline void setSlot (VelkvornixAudioProcessor& p, int band, int slot, int type)
    {
        const auto s = typicalSetting (type);
        const bool master = band == masterSlot;

        p.setParameterByIndex (master ? masterTypeRow : ParameterTable::slotTypeRow (band, slot),
                               (float) type / (float) ParameterTable::numEffectTypeValues);
        p.setParameterByIndex (master ? masterOnOffRow : ParameterTable::slotOnOffRow (band, slot), 1.0f);

        for (int k = 1; k <= 5; ++k)
            p.setParameterByIndex (master ? masterKnobRow + k - 1 : ParameterTable::slotKnobRow (band, slot, k), s.knobs[(size_t) k - 1]);

        for (int b = 1; b <= 4; ++b)
            p.setParameterByIndex (master ? masterButtonRow + b - 1 : ParameterTable::slotButtonRow (band, slot, b), s.buttons[(size_t) b - 1]);
    }

    struct Patch
    {
        std::string name;
        std::function<void (VelkvornixAudioProcessor&)> apply;
    };

    // Every slot empty.
    inline Patch defaultPatch() { return { "default", [] (VelkvornixAudioProcessor&) {} }; }

    // Delay, Chorus, Compressor and Reverb spread over the bands and the master slot.
    inline Patch typicalPatch()
    {
        return { "typical", [] (VelkvornixAudioProcessor& p)
                 {
                     setSlot (p, 0, 1, velk::fxCompressor);
                     setSlot (p, 1, 1, velk::fxChorus);
                     setSlot (p, 2, 1, velk::fxDelay);
                     setSlot (p, masterSlot, 1, velk::fxReverb);
                 } };
    }

    // All 15 band slots and the master slot hold the same effect.
    inline Patch allSlotsPatch (int type)
    {
        return { std::string ("all-slots (") + velk::effectTypeNames[type] + ")", [type] (VelkvornixAudioProcessor& p)
                 {
                     for (int band = 0; band < 3; ++band)
                         for (int slot = 1; slot <= 5; ++slot)
                             setSlot (p, band, slot, type);

                     setSlot (p, masterSlot, 1, type);
                 } };
    }

    // One effect alone, in the master slot or in a band slot.
    inline Patch alonePatch (int type, int band = masterSlot, int slot = 1)
    {
        const std::string where = band == masterSlot ? "master" : "band " + std::to_string (band) + " slot " + std::to_string (slot);
        return { std::string (velk::effectTypeNames[type]) + " in " + where,
                 [type, band, slot] (VelkvornixAudioProcessor& p) { setSlot (p, band, slot, type); } };
    }
}
