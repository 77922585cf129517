#pragma once

#include <cmath>
#include "effects/DynamicsDsp.h"

// Knob laws of the modulation effects (Chorus, Flanger, Phaser, Comb Filter, Tremolo/Pan,
// Random Pan, RingMod). Each maps a knob value 0..1 to the control's physical value, in single
// precision with the constants the sound was tuned with.
namespace velk::modlaw
{
    // A knob value as the effects take it: NaN reads 0, anything outside 0..1 the nearest end,
    // so no law can produce a non-finite or runaway control.
    inline float knob (float v) noexcept { return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f; }

    // Rises steeply early and flattens towards 1: 1 - (20^(1 - v) - 1) / 19; 0 at 0, 1 at 1.
    inline float steepRise (float v) noexcept { return (std::exp (ln20 * (1.0f - v)) - 1.0f) / -19.0f + 1.0f; }

    // "Mod" of Chorus, Flanger and Phaser: (20^v - 1) / 19, 0 to 1.
    inline float sweepDepth (float v) noexcept { return expKnob (v); }

    inline float chorusFeedback (float v) noexcept  { return 0.4f * v + 0.1f; }                 // 0.1 .. 0.5
    inline float flangerFeedback (float v) noexcept { return steepRise (v) * 0.77000004f + 0.2f; } // 0.2 .. 0.97
    inline float phaserFeedback (float v) noexcept  { return steepRise (v) * 0.87f + 0.1f; }       // 0.1 .. 0.97
    inline float combFeedback (float v) noexcept    { return steepRise (v) * 0.495f + 0.5f; }      // 0.5 .. 0.995

    inline float combDepth (float v) noexcept { return expKnob (v) * 0.8f + 0.2f; }                    // 0.2 .. 1
    inline float combDelaySeconds (float v) noexcept { return std::exp (2.3025851f * v - 5.809143f); } // 3 .. 30 ms

    inline float tremoloDepth (float v) noexcept { return std::exp (0.43078294f * v - 0.43078294f); } // 0.65 .. 1
    inline float tremoloShape (float v) noexcept { return std::exp (1.3862944f * v); }                // 1 .. 4

    inline float randomPanRateHz (float v) noexcept { return std::exp (5.2983174f * v - 2.3025851f); } // 0.1 .. 20 Hz
    inline float randomPanRange (float v) noexcept  { return 0.9f * v + 0.1f; }                         // 0.1 .. 1

    inline float ringModFrequencyHz (float v) noexcept { return std::exp (4.6051702f * v + 2.3025851f); } // 10 Hz .. 1 kHz
    inline float ringModDrive (float v) noexcept       { return std::exp (0.8329091f * v); }              // 1 .. 2.3

    // LFO rate ranges (Hz) of the effects that run an LfoClock.
    struct RateRange { float minimum, maximum; };
    inline constexpr RateRange chorusRates  { 0.15f, 0.75f };
    inline constexpr RateRange flangerRates { 0.05f, 10.0f };
    inline constexpr RateRange phaserRates  { 0.05f, 20.0f };
    inline constexpr RateRange combRates    { 0.05f, 20.0f };
    inline constexpr RateRange tremoloRates { 0.1f, 12.0f };
    inline constexpr RateRange lofiRates    { 0.05f, 10.0f };
    inline constexpr RateRange formantRates { 0.05f, 8.0f };
    inline constexpr RateRange freqShifterRates { 10.0f, 200.0f };

    // Triangle of an LFO phase: 0 at phase 0, 1 at phase 0.5.
    inline float triangle (float phase) noexcept { return 1.0f - 2.0f * std::abs (phase - 0.5f); }
}
