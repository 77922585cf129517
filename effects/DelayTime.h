#pragma once

#include <cmath>
#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/DspMath.h"
#include "engine/VelkFxProcessorBase.h"

// Delay-time laws and the host tempo, shared by the five delays.
namespace velk
{
    inline constexpr int numSyncedNoteValues = 13;

    // Seconds x beats-per-minute of the tempo-synced note values, rows 1..13 (half note down to
    // a 32nd). The triplet rows are deliberately slightly short of 80, 40, 20 and 10.
    inline constexpr float syncedNoteNumerators[numSyncedNoteValues + 1] = {
        0.0f, 120.0f, 90.0f, 79.98f, 60.0f, 45.0f, 39.96f, 30.0f, 22.5f, 19.98f, 15.0f, 11.25f, 9.96f, 7.5f
    };

    // Row of the note value chosen by a Time knob x: each twelfth of the travel selects one row,
    // x = 1 the half note (1) and x = 0 the 32nd (13). Knob values outside 0..1 (or NaN) stay
    // inside the table.
    inline int syncedNoteIndex (float x) noexcept
    {
        float row = 13.0f - (12.0f * x + 0.0f);

        if (! (row >= 1.0f))                        row = 1.0f;
        if (row >= (float) numSyncedNoteValues)     row = (float) numSyncedNoteValues;

        return (int) row;
    }

    // Length of the tempo-synced note value in seconds, limited to 0.03 .. 4 s. A tempo that is
    // not finite and positive counts as 120 BPM.
    inline float syncedDelaySeconds (float x, float tempo) noexcept
    {
        if (! (std::isfinite (tempo) && tempo > 0.0f))
            tempo = 120.0f;

        return juce::jlimit (0.03f, 4.0f, syncedNoteNumerators[syncedNoteIndex (x)] / tempo);
    }

    // Free Time knob of the Delay, EnvDelay, PingPong and M-Tap delays: 30 ms at 0, 1 s at 1.
    inline float freeDelaySeconds (float x) noexcept
    {
        return std::fmin (4.0f, std::exp (3.5065579f * x - 3.5065579f));
    }

    // "FB" knob of the Delay, EnvDelay and PingPong delays: 0.01 at 0, 0.7375 at 0.5, 0.98 at 1.
    inline float delayFeedbackGain (float x) noexcept { return approxSqrt (x) * 0.97f + 0.01f; }

    // "HiDamp" knob: the top frequency at 0, 300 Hz at 1, on a (20^(1-x) - 1) / 19 curve.
    inline float dampingCutoffHz (float x, float topHz) noexcept
    {
        return topHz - (topHz - 300.0f) * (1.0f - (std::exp ((1.0f - x) * 2.9957323f) - 1.0f) / 19.0f);
    }

    // The host's tempo when its play head reports a finite, positive one.
    inline bool readHostTempo (juce::AudioPlayHead* playHead, float& bpm)
    {
        if (playHead == nullptr)
            return false;

        if (const auto position = playHead->getPosition())
        {
            if (const auto hostBpm = position->getBpm())
            {
                const auto value = (float) *hostBpm;

                if (std::isfinite (value) && value > 0.0f)
                {
                    bpm = value;
                    return true;
                }
            }
        }

        return false;
    }

    // Called by a delay at the start of each block: takes a new host tempo into the effect's
    // tempo field and returns true when it changed, so the effect can re-time its cores. Without a
    // play head or a usable tempo the effect keeps its tempo (120 at first).
    inline bool followHostTempo (VelkFxProcessorBase& effect)
    {
        float bpm = 0.0f;

        if (readHostTempo (effect.getPlayHead(), bpm) && bpm != effect.tempo)
        {
            effect.tempo = bpm;
            return true;
        }

        return false;
    }
}
