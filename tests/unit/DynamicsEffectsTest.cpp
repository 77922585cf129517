// Compressor, EnvShaper, Gate, Clipper, Lofi, OverDrive and HPLP: knob laws, static curves,
// gate timing in samples, quantiser steps, filter corners, and recovery from NaN/Inf input.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "effects/DynamicsDsp.h"
#include "effects/VelkCompressorProcessor.h"
#include "effects/VelkEnvShaperProcessor.h"
#include "effects/VelkGateProcessor.h"
#include "effects/VelkFoldBackerProcessor.h"
#include "effects/VelkLofiProcessor.h"
#include "effects/VelkOverDriveProcessor.h"
#include "effects/OnePoleFilterProcessor.h"
#include "TestHelpers.h"

namespace
{
    float toDb (float gain) { return 20.0f * std::log10 (std::abs (gain)); }

    // One low-band slot holding the effect under test, driven through the slot's parameter IDs.
    struct SlotRig
    {
        explicit SlotRig (int type, double rate = 48000.0, int block = 512) : blockSize (block)
        {
            slot.prepareToPlay (rate, block);
            slot.parameterChanged ("lowband_fxslot1", (float) type);
        }

        void knob (int k, float v) { slot.parameterChanged ("lowband_fx1knob" + juce::String (k), v); }
        void button (int b, float v) { slot.parameterChanged ("lowband_fx1button" + juce::String (b), v); }

        void process (juce::AudioBuffer<float>& buffer) { slot.processSignal (buffer, midi, buffer.getNumSamples()); }

        // Feeds constant levels for a number of blocks; returns the last output block.
        juce::AudioBuffer<float> runDc (float left, float right, int blocks)
        {
            juce::AudioBuffer<float> b (2, blockSize);
            for (int n = 0; n < blocks; ++n)
            {
                juce::FloatVectorOperations::fill (b.getWritePointer (0), left, blockSize);
                juce::FloatVectorOperations::fill (b.getWritePointer (1), right, blockSize);
                process (b);
            }
            return b;
        }

        float settledDc (float level, int blocks = 60)
        {
            auto b = runDc (level, level, blocks);
            return b.getSample (0, blockSize - 1);
        }

        // Steady-state amplitude of a sine through the effect, from the RMS of the second half.
        float sineGain (float freq, double rate, int blocks = 300)
        {
            double sumOfSquares = 0.0;
            int count = 0;
            juce::AudioBuffer<float> b (2, blockSize);
            for (int n = 0; n < blocks; ++n)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    const auto s = (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * (double) (n * blockSize + i) / rate);
                    b.setSample (0, i, s);
                    b.setSample (1, i, s);
                }
                process (b);
                if (n >= blocks / 2)
                {
                    for (int i = 0; i < blockSize; ++i)
                        sumOfSquares += (double) b.getSample (0, i) * b.getSample (0, i);
                    count += blockSize;
                }
            }
            return (float) std::sqrt (2.0 * sumOfSquares / count);
        }

        VelkVORNIX_FxSlotProcessor slot { 0, 0, false };
        juce::MidiBuffer midi;
        int blockSize;
    };
}

//==============================================================================
TEST (DynamicsKnobLaws, AtQuarterSteps)
{
    struct Law
    {
        const char* name;
        std::function<float (float)> law;
        float expected[5];
        float relTolerance;
    };

    const Law laws[] = {
        { "threshold dB", [] (float v) { return toDb (velk::thresholdKnob (v)); }, { -60.0f, -43.5f, -27.0f, -10.5f, 6.0f }, 1e-4f },
        { "make-up dB", [] (float v) { return toDb (velk::makeUpGainKnob (v)); }, { 0.0f, 4.0f, 8.0f, 12.0f, 16.0f }, 1e-4f },
        { "gain dB", [] (float v) { return toDb (velk::gainKnob (v)); }, { 0.0f, 3.0f, 6.0f, 9.0f, 12.0f }, 1e-4f },
        { "exp curve", velk::expKnob, { 0.0f, 0.058668f, 0.182743f, 0.445125f, 1.0f }, 1e-4f },
        { "HiDamp Hz", velk::hiDampCutoff, { 18000.0f, 8067.5f, 3371.0f, 1150.5f, 100.0f }, 1e-3f },
        { "comp ratio", CompressorCore::ratioForKnob, { 1.0f, 1.67f, 2.66f, 5.25f, 55.93f }, 4e-3f },
        { "comp attack ms", [] (float v) { return 1000.0f * CompressorCore::attackSecondsForKnob (v); }, { 0.3f, 1.2818f, 5.4772f, 23.403f, 100.0f }, 1e-3f },
        { "comp release ms", CompressorCore::releaseMsForKnob, { 5.0f, 18.803f, 70.711f, 265.92f, 1000.0f }, 1e-3f },
        { "gate attack ms", GateCore::attackMsForKnob, { 0.5f, 2.8117f, 15.811f, 88.914f, 500.0f }, 1e-3f },
        { "gate release ms", GateCore::releaseMsForKnob, { 10.0f, 34.996f, 122.47f, 428.60f, 1500.0f }, 1e-3f },
        { "clip threshold", VelkFoldBackerProcessor::thresholdForKnob, { 0.1f, 0.325f, 0.55f, 0.775f, 1.0f }, 1e-5f },
        { "clip bias", VelkFoldBackerProcessor::biasForKnob, { 0.0f, 0.019360f, 0.060305f, 0.146891f, 0.33f }, 1e-3f },
        { "drive", VelkOverDriveProcessor::driveForKnob, { 1.0f, 3.2881f, 8.1270f, 18.360f, 40.0f }, 1e-3f },
        { "lofi depth", VelkLofiProcessor::depthForKnob, { 0.0f, 0.052801f, 0.164468f, 0.400612f, 0.9f }, 1e-3f },
        { "LoDamp Hz", OnePoleFilterProcessor::lowCutForKnob, { 20.0f, 79.527f, 316.23f, 1257.4f, 5000.0f }, 1e-3f },
        { "HPLP HiDamp Hz", OnePoleFilterProcessor::highCutForKnob, { 18000.0f, 4914.2f, 1341.6f, 366.28f, 100.0f }, 1e-3f },
    };

    for (const auto& law : laws)
    {
        for (int i = 0; i < 5; ++i)
        {
            const float v = 0.25f * (float) i;
            const float expected = law.expected[i];
            EXPECT_NEAR (law.law (v), expected, juce::jmax (1e-5f, std::abs (expected) * law.relTolerance))
                << law.name << " at " << v;
        }
    }
}

//==============================================================================
TEST (Compressor, StaticCurveForDc)
{
    struct Case { float thresh, ratio, makeUp, level, expectedDb; };

    const Case cases[] = {
        { 1.0f,  0.0f,  0.0f, 1.0f,  0.0f },                                  // construction state: unity
        { 1.0f,  1.0f,  0.0f, 1.0f,  0.0f },                                  // below +6 dB: untouched
        { 0.5f,  0.5f,  0.0f, 1.0f,  -27.0f + 27.0f / 2.6596f },
        { 0.5f,  1.0f,  0.0f, 0.5f,  -27.0f + (toDb (0.5f) + 27.0f) / 55.93f },
        { 0.5f,  0.25f, 0.0f, 0.01f, -40.0f },                                // below threshold
        { 0.0f,  0.75f, 1.0f, 0.1f,  -60.0f + 40.0f / 5.25f + 16.0f },
    };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxCompressor);
        rig.knob (1, c.thresh);
        rig.knob (2, c.ratio);
        rig.knob (3, 0.0f);
        rig.knob (4, 0.0f);
        rig.knob (5, c.makeUp);

        const float out = rig.settledDc (c.level, 100);
        EXPECT_NEAR (toDb (out), c.expectedDb, 0.05f) << c.thresh << " " << c.ratio << " " << c.level;
    }
}

TEST (Compressor, InstantDetectorAttackAndIndependentChannels)
{
    VelkCompressorProcessor comp;
    comp.initialise();
    comp.prepareToPlay (48000.0, 4096);
    comp.setParameter (0, 0.5f);  // -27 dB
    comp.setParameter (1, 1.0f);  // ratio 55.9
    comp.setParameter (2, 0.5f);  // attack 5.48 ms

    juce::AudioBuffer<float> b (2, 4096);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), 1.0f, 4096);
    juce::FloatVectorOperations::fill (b.getWritePointer (1), 0.01f, 4096);
    juce::MidiBuffer midi;
    comp.processSignal (b, midi, 4096);

    const float target = std::pow (1.0f / velk::thresholdKnob (0.5f), 1.0f / CompressorCore::ratioForKnob (1.0f) - 1.0f);
    const float attackSamples = 0.0054772f * 48000.0f;

    // the gain falls from 1 towards its target with the attack coefficient: 1 % left after the attack time
    EXPECT_LT (b.getSample (0, 0), 1.0f);
    const float remaining = (b.getSample (0, (int) attackSamples) - target) / (1.0f - target);
    EXPECT_NEAR (remaining, 0.01f, 0.001f);
    EXPECT_NEAR (b.getSample (0, 4095), target, 1e-5f);

    // the quiet right channel is not pulled down by the loud left one
    for (int i = 0; i < 4096; i += 97)
        ASSERT_EQ (b.getSample (1, i), 0.01f) << i;
}

TEST (DynamicsTimeConstants, ARateChangeKeepsTheTimesTheKnobsSet)
{
    // A project restored, then prepared at the host's rate, must act as if its knobs had been set
    // at that rate: attack, release and hold keep their times, not their per-sample values (a
    // 70.7 ms release acted as 32.5 ms at 96 kHz). Each case: the slot at the first rate with the
    // knob set, then the second rate, against a slot that only ever ran at the second rate.
    struct Case { int type, knob; float value; double from, to; };
    const Case cases[] = {
        { velk::fxCompressor, 4, 0.5f, 44100.0, 96000.0 },  // release 70.7 ms
        { velk::fxCompressor, 3, 1.0f, 96000.0, 48000.0 },  // attack 100 ms
        { velk::fxCompressor, 1, 0.2f, 44100.0, 192000.0 }, // times never moved: knobs at 0
        { velk::fxGate, 3, 1.0f, 44100.0, 96000.0 },        // release and hold 1.5 s
        { velk::fxGate, 2, 0.6f, 48000.0, 44100.0 },        // attack
    };

    const auto compressorTimes = [] (SlotRig& rig)
    {
        const auto* core = dynamic_cast<VelkCompressorProcessor&> (*rig.slot.getEffect (velk::fxCompressor)).getCore (1);
        return std::vector<double> { core->attackCoefficient, core->releaseCoefficient, core->detectorReleaseCoefficient };
    };
    const auto gateTimes = [] (SlotRig& rig)
    {
        const auto* core = dynamic_cast<VelkGateProcessor&> (*rig.slot.getEffect (velk::fxGate)).getCore();
        return std::vector<double> { core->attackStep, core->releaseStep, (double) core->holdLength };
    };

    for (const auto& c : cases)
    {
        SlotRig restored (c.type, c.from);
        restored.knob (c.knob, c.value);
        restored.slot.prepareToPlay (c.to, 512);

        SlotRig native (c.type, c.to);
        native.knob (c.knob, c.value);

        const auto times = c.type == velk::fxGate ? gateTimes : compressorTimes;
        EXPECT_EQ (times (restored), times (native)) << velk::effectTypeNames[c.type] << " knob " << c.knob << " " << c.from << " -> " << c.to;
    }

    // The hold in samples follows: 1.5 s is 66150 samples at 44.1 kHz and 144000 at 96 kHz.
    SlotRig gate (velk::fxGate, 44100.0);
    gate.knob (3, 1.0f);
    auto& gateCore = *dynamic_cast<VelkGateProcessor&> (*gate.slot.getEffect (velk::fxGate)).getCore();
    EXPECT_EQ (gateCore.holdLength, 66150);
    gate.slot.prepareToPlay (96000.0, 512);
    EXPECT_EQ (gateCore.holdLength, 144000);

    // a rate that is not usable keeps the previous one
    gate.slot.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 512);
    gate.slot.prepareToPlay (0.0, 512);
    EXPECT_EQ (gateCore.sampleRate, 96000.0f);
    EXPECT_EQ (gateCore.holdLength, 144000);
}

//==============================================================================
TEST (EnvShaper, NeutralSettingsOnlySaturate)
{
    for (float x = -5.0f; x <= 5.0f; x += 0.01f)
        ASSERT_NEAR (EnvShaperCore::saturate (x), std::tanh (x), 0.002f) << x;

    EXPECT_NEAR (EnvShaperCore::saturate (1.0f), 0.7622f, 1e-4f);
    EXPECT_NEAR (EnvShaperCore::saturate (1.0e-4f) / 1.0e-4f, 0.99939f, 1e-4f);
    EXPECT_NEAR (EnvShaperCore::saturate (1.0e6f), 1.0022f, 1e-4f);

    struct Case { float dryWet, level, expected; };
    const Case cases[] = {
        { 1.0f, 1.0f,  0.7622f },
        { 1.0f, -0.3f, EnvShaperCore::saturate (-0.3f) },
        { 1.0f, 4.0f,  EnvShaperCore::saturate (4.0f) },
        { 0.5f, 0.5f,  0.75f * 0.5f + 0.75f * EnvShaperCore::saturate (0.5f) },
        { 0.0f, 0.5f,  0.5f },
    };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxEnvShaper);
        rig.knob (4, c.dryWet);
        EXPECT_NEAR (rig.settledDc (c.level), c.expected, 1e-4f) << c.dryWet << " " << c.level;
    }
}

TEST (EnvShaper, AttackKnobShapesOnsetsOfTheChannelSum)
{
    // peak of the first 10 ms of a 200 Hz tone after silence
    auto onsetPeak = [] (float attackKnob, float cutButton, bool oppositeChannels)
    {
        SlotRig rig (velk::fxEnvShaper, 48000.0, 480);
        rig.knob (1, attackKnob);
        rig.knob (4, 1.0f);
        rig.button (2, cutButton);
        rig.runDc (0.0f, 0.0f, 30);

        auto tone = velktest::makeSine (2, 480, 200.0f, 48000.0, 0.2f);
        tone.copyFrom (1, 0, tone, 0, 0, 480);
        if (oppositeChannels)
            tone.applyGain (1, 0, 480, -1.0f);
        rig.process (tone);
        return tone.getMagnitude (0, 0, 480);
    };

    const float neutral = onsetPeak (0.0f, 0.0f, false);
    EXPECT_GT (onsetPeak (1.0f, 0.0f, false), neutral * 1.2f);
    EXPECT_LT (onsetPeak (1.0f, 1.0f, false), neutral * 0.9f);

    // equal and opposite channels sum to nothing: the followers see no onset
    EXPECT_NEAR (onsetPeak (1.0f, 0.0f, true), neutral, 1e-6f);
}

//==============================================================================
namespace
{
    // Gate gain per sample: a probe of 0.01 on the right channel, a key burst on the left.
    std::vector<float> gateGains (const std::function<float (int)>& key, int numSamples, float attackKnob, float releaseKnob)
    {
        VelkGateProcessor gate;
        gate.initialise();
        gate.prepareToPlay (48000.0, numSamples);
        gate.setParameter (1, attackKnob);
        gate.setParameter (2, releaseKnob);
        // knob 5 untouched: fully wet with a dry level of exactly 0

        juce::AudioBuffer<float> b (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
        {
            b.setSample (0, i, key (i));
            b.setSample (1, i, 0.01f);
        }

        juce::MidiBuffer midi;
        gate.processSignal (b, midi, numSamples);

        std::vector<float> gains ((size_t) numSamples);
        for (int i = 0; i < numSamples; ++i)
            gains[(size_t) i] = b.getSample (1, i) / 0.01f;
        return gains;
    }
}

TEST (Gate, AttackHoldAndReleaseInSamples)
{
    // attack 15.81 ms = 758.9 samples, release 10 ms = 480 samples, hold 480 samples
    const int burst = 1000;
    const auto e = gateGains ([] (int i) { return i < burst ? 1.0f : 0.0f; }, 4096, 0.5f, 0.0f);
    const float attackStep = 1.0f / (0.015811f * 48000.0f);

    EXPECT_NEAR (e[0], attackStep, 1e-6f);
    EXPECT_NEAR (e[379], 380.0f * attackStep, 1e-4f);

    int opened = 0;
    while (e[(size_t) opened] < 1.0f)
        ++opened;
    EXPECT_NEAR (opened, 758, 1);

    // hold: 480 samples counted from the last sample at or above the threshold
    for (int i = opened; i < burst + 480; ++i)
        ASSERT_EQ (e[(size_t) i], 1.0f) << i;
    EXPECT_NEAR (e[burst + 480], 1.0f - 1.0f / 480.0f, 1e-6f);

    int closed = burst + 480;
    while (e[(size_t) closed] > 0.0f)
        ++closed;
    EXPECT_NEAR (closed, burst + 480 + 480, 1);
    for (int i = closed; i < 4096; ++i)
        ASSERT_EQ (e[(size_t) i], 0.0f) << i;
}

TEST (Gate, ThresholdShortBurstsAndRetrigger)
{
    const float threshold = velk::thresholdKnob (0.5f);

    // one sample exactly at the threshold opens the gate, and a burst shorter than the attack
    // still opens it fully
    const auto e = gateGains ([threshold] (int i) { return i == 10 ? threshold : 0.0f; }, 2048, 0.5f, 0.0f);
    EXPECT_EQ (e[9], 0.0f);
    EXPECT_GT (e[10], 0.0f);
    EXPECT_EQ (*std::max_element (e.begin(), e.end()), 1.0f);

    // a key returning during the release restarts the attack from the present gain
    const int retrigger = 1000 + 480 + 240;
    const auto r = gateGains ([=] (int i) { return i < 1000 || i == retrigger ? 1.0f : 0.0f; }, 4096, 0.5f, 0.0f);
    EXPECT_NEAR (r[retrigger - 1], 0.5f, 0.01f);
    EXPECT_NEAR (r[retrigger] - r[retrigger - 1], 1.0f / (0.015811f * 48000.0f), 1e-4f);

    // a threshold just above the key keeps the wet path silent
    const auto quiet = gateGains ([threshold] (int) { return threshold * 0.99f; }, 512, 0.5f, 0.0f);
    EXPECT_EQ (*std::max_element (quiet.begin(), quiet.end()), 0.0f);
}

//==============================================================================
TEST (Clipper, ThresholdsFoldAndBias)
{
    struct Case { float thresh, bias, fold, negBias, input, expected; };

    const float half = (0.5f - 0.1f) / 0.9f; // threshold 0.5
    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 0.0f,  0.8f,   0.1f },
        { 0.0f, 0.0f, 0.0f, 0.0f, -0.8f,  -0.1f },
        { 0.0f, 0.0f, 0.0f, 0.0f,  0.05f,  0.05f },
        { 1.0f, 0.0f, 0.0f, 0.0f,  1.5f,   1.0f },
        { 1.0f, 0.0f, 0.0f, 0.0f,  0.005f, 0.005f },   // bias 0: small samples pass
        { half, 0.0f, 1.0f, 0.0f,  1.5f,  -0.5f },
        { half, 0.0f, 1.0f, 0.0f,  2.5f,   0.5f },
        { half, 0.0f, 1.0f, 0.0f, -1.5f,   0.5f },
        { half, 0.0f, 1.0f, 0.0f,  0.3f,   0.3f },
        { 1.0f, 1.0f, 0.0f, 0.0f,  0.5f,   0.83f },
        { 1.0f, 1.0f, 0.0f, 1.0f,  0.5f,   0.17f },
        { 1.0f, 1.0f, 0.0f, 0.0f,  0.9f,   1.0f },
        { 1.0f, 1.0f, 0.0f, 0.0f,  0.005f, 0.0f },     // within +-0.01: silenced
    };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxClipper);
        rig.knob (1, c.thresh);
        rig.knob (2, c.bias);
        rig.knob (5, 1.0f);
        rig.button (1, c.fold);
        rig.button (2, c.negBias);
        EXPECT_NEAR (rig.settledDc (c.input), c.expected, 1e-4f)
            << "thresh " << c.thresh << " bias " << c.bias << " fold " << c.fold << " in " << c.input;
    }

    // dry/wet 0 leaves the dry signal only
    SlotRig dry (velk::fxClipper);
    EXPECT_NEAR (dry.settledDc (0.8f), 0.8f, 1e-6f);
}

//==============================================================================
TEST (OverDrive, ShaperCurve)
{
    struct Case { float rect, drive, input, expected; };

    const Case cases[] = {
        { 0.0f, 0.0f,  1.0f,   1.0f },      // normalised: full scale stays full scale
        { 0.0f, 0.0f,  0.5f,   0.527778f },
        { 0.0f, 0.0f, -1.0f,  -1.0f },
        { 1.0f, 0.0f, -0.5f,   0.527778f }, // rectified
        { 0.0f, 1.0f,  0.1f,   0.96f },
        { 0.0f, 1.0f,  0.125f, 1.0f },
        { 0.0f, 1.0f,  0.25f,  0.0f },
        { 0.0f, 1.0f,  0.875f, -1.0f },     // 3.5 pi wraps to -0.5 pi, not once to 1.5 pi (-3)
        { 0.0f, 1.0f,  1.0f,   0.0f },      // 4 pi wraps to 0, not once to 2 pi (-8)
    };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxOverDrive);
        rig.knob (1, c.rect);
        rig.knob (2, c.drive);
        rig.knob (4, 1.0f);
        rig.knob (5, 1.0f);
        EXPECT_NEAR (rig.settledDc (c.input), c.expected, 2e-4f) << c.rect << " " << c.drive << " " << c.input;
    }

    // Whatever the drive and the level, the shaper stays within +-1 (full drive of a full-scale
    // input reaches 4 pi, a hot input far more); up to 3 pi it is the one-wrap shaper, bit for bit.
    constexpr float pi = 3.1415927f, twoPi = 6.2831855f;
    const auto oneWrap = [=] (float w)
    {
        w = w < -pi ? w + twoPi : (w > pi ? w - twoPi : w);
        return 1.2732395f * w - 0.40528473f * w * std::abs (w);
    };

    for (float w = -1.0e4f; w <= 1.0e4f; w += 0.37f)
    {
        ASSERT_LE (std::abs (OverDriveCore::shape (w)), 1.0001f) << w;
        if (std::abs (w) <= 3.0f * pi)
        {
            ASSERT_EQ (OverDriveCore::shape (w), oneWrap (w)) << w;
        }
    }

    for (float w : { 3.0e5f, -7.7e20f, 3.0e38f })
        EXPECT_LE (std::abs (OverDriveCore::shape (w)), 1.0001f) << w;
}

TEST (OverDrive, VolumeZeroAndNearSilentBlocks)
{
    SlotRig mute (velk::fxOverDrive);
    mute.knob (4, 0.5f);
    mute.knob (5, 0.0f);
    auto b = mute.runDc (0.7f, -0.7f, 40);
    EXPECT_EQ (b.getMagnitude (0, b.getNumSamples()), 0.0f);

    // a block within +-1e-7 passes untouched
    SlotRig quiet (velk::fxOverDrive);
    quiet.knob (2, 1.0f);
    quiet.knob (5, 0.3f);
    auto q = quiet.runDc (5.0e-8f, -9.0e-8f, 5);
    EXPECT_EQ (q.getSample (0, 100), 5.0e-8f);
    EXPECT_EQ (q.getSample (1, 100), -9.0e-8f);
}

//==============================================================================
TEST (Lofi, StepQuantisation)
{
    struct Case { float amount, input, expected, tolerance; };

    const Case cases[] = {
        { 1.0f,  0.2f,      0.0f,    1e-5f },   // step 0.45: below 0.225 rounds to 0
        { 1.0f,  0.3f,      0.45f,   1e-5f },
        { 1.0f, -0.3f,     -0.45f,   1e-5f },
        { 1.0f,  0.7f,      0.9f,    1e-5f },
        { 0.0f,  0.123456f, 0.123456f, 0.000026f }, // step 0.00005
        { 0.0f,  0.00002f,  0.0f,    1e-6f },
    };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxLofi);
        rig.knob (3, c.amount);
        rig.knob (5, 1.0f);
        EXPECT_NEAR (rig.settledDc (c.input, 80), c.expected, c.tolerance) << c.amount << " " << c.input;
    }

    EXPECT_NEAR (LofiCore::stepFor (0.0f), 0.00010001659f, 1e-10f);
    EXPECT_NEAR (LofiCore::stepFor (1.0f), 0.9f, 1e-6f);
    EXPECT_EQ (LofiCore::stepFor (1.8f), LofiCore::stepFor (1.0f));
}

TEST (Lofi, WidthPutsTheRightPhaseHalfACycleApart)
{
    velk::LfoClock clock;
    clock.setRange (velk::modlaw::lofiRates.minimum, velk::modlaw::lofiRates.maximum);
    clock.setSampleRate (1000.0f);
    clock.setRate (1.0f); // 10 Hz: 0.01 cycles per sample

    float l[300], r[300];
    clock.fillPhases (l, r, 300, true);
    for (int i = 0; i < 300; ++i)
        ASSERT_NEAR (std::fmod (r[i] - l[i] + 1.0f, 1.0f), 0.5f, 1e-5f) << i;

    EXPECT_NEAR (clock.rateHz(), 10.0f, 1e-4f);
    clock.setRate (0.0f);
    EXPECT_NEAR (clock.rateHz(), 0.05f, 1e-6f);
}

//==============================================================================
TEST (HPLP, CornersGainAndVolume)
{
    struct Case { float loDamp, hiDamp, gainKnob, freq, expected, tolerance; };

    const Case cases[] = {
        { 0.0f, 0.0f, 0.0f, 1000.0f,  1.0f,    0.002f },
        { 0.5f, 0.0f, 0.0f, 316.23f,  0.7071f, 0.01f },   // high-pass corner
        { 0.5f, 0.0f, 0.0f, 31.623f,  0.0995f, 0.01f },
        { 0.0f, 0.5f, 0.0f, 1341.6f,  0.7071f, 0.01f },   // low-pass corner
        { 0.0f, 0.5f, 0.0f, 13416.0f, 0.073f,  0.005f },
        { 1.0f, 1.0f, 0.0f, 1000.0f,  0.0195f, 0.003f },  // crossed corners
        { 0.0f, 0.0f, 1.0f, 1000.0f,  3.981f,  0.01f },   // +12 dB
    };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxHPLP);
        rig.knob (1, c.loDamp);
        rig.knob (2, c.hiDamp);
        rig.knob (3, c.gainKnob);
        rig.knob (4, 1.0f);
        EXPECT_NEAR (rig.sineGain (c.freq, 48000.0), c.expected, c.tolerance) << c.loDamp << " " << c.hiDamp << " " << c.freq;
    }

    SlotRig silent (velk::fxHPLP);
    silent.knob (4, 0.0f);
    auto b = silent.runDc (0.5f, -0.5f, 30);
    EXPECT_EQ (b.getMagnitude (0, b.getNumSamples()), 0.0f);
}

//==============================================================================
TEST (DynamicsEffects, RecoverFromNanAndInfAndStaySilentOnSilence)
{
    const int types[] = { velk::fxCompressor, velk::fxEnvShaper, velk::fxGate, velk::fxClipper,
                          velk::fxLofi, velk::fxOverDrive, velk::fxHPLP };

    auto rms = [] (const juce::AudioBuffer<float>& b)
    {
        return juce::jmax (b.getRMSLevel (0, 0, b.getNumSamples()), b.getRMSLevel (1, 0, b.getNumSamples()));
    };

    for (int type : types)
    {
        for (float setting : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (juce::String (velk::effectTypeNames[type]) + " at " + juce::String (setting));

            // one rig gets a block with NaN and Inf, the other the same block with zeros there
            SlotRig rig (type, 44100.0, 256), reference (type, 44100.0, 256);

            for (auto* r : { &rig, &reference })
            {
                for (int k = 1; k <= 5; ++k)
                    r->knob (k, setting);
                for (int b = 1; b <= 4; ++b)
                    r->button (b, setting);
            }

            // fresh silence stays (practically) silent
            auto s = rig.runDc (0.0f, 0.0f, 20);
            reference.runDc (0.0f, 0.0f, 20);
            EXPECT_LT (s.getMagnitude (0, 256), 1.0e-6f);

            auto bad = velktest::makeSine (2, 256, 1000.0f, 44100.0, 1.0f);
            auto clean = bad;
            bad.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
            bad.setSample (1, 20, std::numeric_limits<float>::infinity());
            bad.setSample (0, 30, -std::numeric_limits<float>::infinity());
            for (auto [ch, i] : { std::pair { 0, 10 }, std::pair { 1, 20 }, std::pair { 0, 30 } })
                clean.setSample (ch, i, 0.0f);
            rig.process (bad);
            reference.process (clean);

            juce::AudioBuffer<float> out, expected;

            for (int n = 0; n < 40; ++n)
            {
                out = velktest::makeSine (2, 256, 1000.0f, 44100.0, 2.0f);
                expected = out;
                rig.process (out);
                reference.process (expected);

                if (n < 2)
                    continue;

                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << "block " << n << " sample " << i;
            }

            // and it sounds as it would have without the bad block (nothing stuck silent or open)
            const float level = rms (out), expectedLevel = rms (expected);
            if (expectedLevel > 1.0e-6f)
                EXPECT_NEAR (toDb (level / expectedLevel), 0.0f, 3.0f);
            else
                EXPECT_LT (level, 1.0e-6f);
        }
    }
}
