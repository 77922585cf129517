/*
 * Tests of the whole three-band engine, driven through parameterChanged with string IDs and
 * processEngine, plus one test through the plug-in processor as a host drives it. EngineRig sends
 * every table default before prepareToPlay and then runs silent warm-up blocks, so each test
 * starts from settled ramps unless it asks for none. Expected levels are built from bandCentre and
 * masterCentre, and delays are checked against bandLatencySamples. The tests cover bypass,
 * metering, the silence threshold, mute fades, gain and pan laws, slot order, independence from
 * block size, the master limiter, finite output at extreme settings, unusable rates and bypassed
 * bands.
 */
#include <gtest/gtest.h>
#include "core/ParameterTable.h"
#include "core/VelkvornixAudioProcessor.h"
#include "engine/VelkVORNIX_EngineMain.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "engine/ThreeBandSplitProcessor.h"
#include "engine/DspMath.h"
#include "SignalTestUtils.h"
#include "TestHelpers.h"

namespace
{
    const ParameterTable& table()
    {
        // The table is built once on first use and then shared by every test; the lambda lets the
        // const static be filled by build().
        static const ParameterTable t = [] { ParameterTable p; p.build(); return p; }();
        return t;
    }

    // An engine that has received every parameter default, as the processor builds it.
    struct EngineRig
    {
        VelkVORNIX_EngineMain engine;
        juce::MidiBuffer midi;
        int blockSize;

        explicit EngineRig (double rate = 48000.0, int block = 512, int warmUpBlocks = 60) : blockSize (block)
        {
            // Defaults go in before prepareToPlay, which is the same order the processor uses.
            for (int k = 0; k < ParameterTable::numParameters; ++k)
                engine.parameterChanged (table().ids[k], table().defaults[k]);

            engine.prepareToPlay (rate, block);
            // Silent warm-up blocks let the ramps reach the defaults; tests that pass 0 start from
            // the first ramp step.
            runConstant (0.0f, 0.0f, warmUpBlocks);
        }

        void set (const char* id, float value) { engine.parameterChanged (id, value); }

        void process (juce::AudioBuffer<float>& b) { engine.processEngine (b, midi, b.getNumSamples()); }

        // Blocks of constant input; returns the last block's output.
        juce::AudioBuffer<float> runConstant (float left, float right, int blocks)
        {
            // One buffer is reused for every block and refilled each time, because processing
            // overwrites it; the last block is returned by value.
            juce::AudioBuffer<float> b (2, blockSize);
            for (int k = 0; k < blocks; ++k)
            {
                juce::FloatVectorOperations::fill (b.getWritePointer (0), left, blockSize);
                juce::FloatVectorOperations::fill (b.getWritePointer (1), right, blockSize);
                process (b);
            }
            return b;
        }

        float meter (int i) const { return engine.getMeterLevel (i); }
    };

    // Gain of the default path: band pan at its centre, master pan at its centre.
    const float bandCentre = 0.98994946f;
    // approxSqrt(0.5) × 1.35 = 0.75 × 1.35 = 1.0125 exactly, as ApproxSqrt.KnownValues checks.
    const float masterCentre = approxSqrt (0.5f) * 1.35f;
}

TEST (Engine, MasterBypassIsBitExactAndMetersShowTheInput)
{
    EngineRig rig;
    rig.runConstant (0.5f, 0.5f, 10); // band meters hold something before the bypass
    rig.set ("master_bypass", 1.0f);

    // the input, bit for bit, as late as the processed path (the input before the switch included)
    const int latency = rig.engine.pathLatencySamples();
    ASSERT_EQ (latency, VelkVORNIX_EngineMain::bandLatencySamples);
    // The ten blocks of 0.5 before the bypass fill the delay, so the first bypassed block starts
    // with latency samples of 0.5 before the noise.
    std::vector<float> previous[2] = { std::vector<float> ((size_t) latency, 0.5f), std::vector<float> ((size_t) latency, 0.5f) };

    juce::Random rnd (1);
    for (int block = 0; block < 9; ++block)
    {
        juce::AudioBuffer<float> b (2, 512);
        velksig::fillNoise (b, rnd, 0.8f, 512);
        // A single -1.7 on the right channel gives the right meter an exact, known peak.
        b.setSample (1, 100, -1.7f);
        auto input = b;
        rig.process (b);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto& stream = previous[ch];
            stream.insert (stream.end(), input.getReadPointer (ch), input.getReadPointer (ch) + 512);
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (b.getSample (ch, i), stream[stream.size() - 512 - (size_t) latency + (size_t) i]) << block << " " << i;
        }

        // Meter indices 0 to 5 read zero throughout the bypass.
        for (int m = 0; m < 6; ++m)
            EXPECT_EQ (rig.meter (m), 0.0f);
    }

    // the output meters were refreshed on one of those nine blocks from the delayed input
    EXPECT_GT (rig.meter (VelkVORNIX_EngineMain::outLeft), 0.7f);
    // The meter holds the absolute peak, so it reads exactly 1.7 from the single -1.7 sample.
    EXPECT_EQ (rig.meter (VelkVORNIX_EngineMain::outRight), 1.7f);
}

TEST (Engine, MetersOnTheFirstBlockAndEveryEighth)
{
    for (bool bypassed : { false, true })
    {
        VelkVORNIX_EngineMain engine;
        for (int k = 0; k < ParameterTable::numParameters; ++k)
            engine.parameterChanged (table().ids[k], table().defaults[k]);
        engine.parameterChanged ("master_bypass", bypassed ? 1.0f : 0.0f);
        engine.prepareToPlay (48000.0, 512);

        juce::MidiBuffer midi;
        float previous = -1.0f;

        for (int block = 1; block <= 20; ++block)
        {
            // a level that differs from block to block, under the band limiters' delay
            juce::AudioBuffer<float> b (2, 512);
            // A level of 0.01 × block changes on every block, so any meter refresh shows up as a
            // changed value.
            juce::FloatVectorOperations::fill (b.getWritePointer (0), 0.01f * (float) block, 512);
            juce::FloatVectorOperations::fill (b.getWritePointer (1), 0.01f * (float) block, 512);
            engine.processEngine (b, midi, 512);

            const float level = engine.getMeterLevel (VelkVORNIX_EngineMain::outLeft);
            // Refreshes fall on blocks 1, 9 and 17, the first block and then every eighth one,
            // whether bypassed or not.
            const bool due = block == 1 || block == 9 || block == 17;
            EXPECT_EQ (level != previous, due) << "block " << block << (bypassed ? " bypassed" : "");
            if (due)
            {
                const auto range = juce::FloatVectorOperations::findMinAndMax (b.getReadPointer (0), 512);
                // A refreshed meter holds the largest magnitude in the left output block.
                EXPECT_EQ (level, std::max (-range.getStart(), range.getEnd())) << block;
            }
            previous = level;
        }
    }
}

TEST (Engine, SilentBlocksLeaveTheCrossoversAtZero)
{
    EngineRig rig;

    juce::AudioBuffer<float> b (2, 512);
    b.clear();
    for (int i = 0; i < 512; i += 3)
        b.setSample (i % 2, i, (i % 4 == 0 ? 1.0f : -1.0f) * 0.000003f); // at the threshold: silence

    rig.process (b);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (b.getSample (ch, i), 0.0f);

    b.clear();
    b.setSample (0, 0, 0.0000031f); // just above it
    rig.process (b);
    // A single sample just above the threshold gets through and appears after the band latency.
    EXPECT_NE (b.getSample (0, VelkVORNIX_EngineMain::bandLatencySamples), 0.0f);
}

TEST (Engine, MutingABandFadesItOutOverTheRampLength)
{
    // DC sits entirely in the low band once the crossover has settled
    struct Case { double rate; int blocks; };
    // The block counts match the mute ramp's length at each rate (19 at 48 kHz, as
    // UnusableRateKeepsThePreviousOne checks), so the fade takes one ramp step per 256-sample
    // block.
    for (auto c : { Case { 44100.0, 17 }, Case { 48000.0, 19 } })
    {
        EngineRig rig (c.rate, 256, 0);
        // With no warm-up, 400 blocks let the crossover settle so that the DC sits in the low
        // band.
        auto steady = rig.runConstant (0.25f, 0.25f, 400).getSample (0, 255);
        EXPECT_NEAR (steady, 0.25f * bandCentre * masterCentre, 1e-5f);

        rig.set ("lowband_mute", 1.0f);
        for (int block = 1; block <= c.blocks; ++block)
        {
            const float out = rig.runConstant (0.25f, 0.25f, 1).getSample (0, 255);
            // The fade is linear: after block k of n the level is steady × (1 − k/n), which
            // reaches zero at block n.
            const float expected = steady * (1.0f - (float) block / (float) c.blocks);
            EXPECT_NEAR (out, expected, 2e-5f) << c.rate << " block " << block;
        }

        EXPECT_EQ (rig.engine.muteGain[0].ramp.stepsLeft, 0);
        EXPECT_EQ (rig.meter (VelkVORNIX_EngineMain::lowLeft) > 0.0f, true); // meters still hold the fade
    }
}

TEST (Engine, MasterGainAndPanLaw)
{
    // masterGainFor gives unity at the centre, and 0 and 1 give reciprocal gains (0.2512 × 3.981 ≈
    // 1).
    EXPECT_EQ (VelkVORNIX_EngineMain::masterGainFor (0.5f), 1.0f);
    EXPECT_NEAR (VelkVORNIX_EngineMain::masterGainFor (1.0f), 3.9810717f, 1e-6f);
    EXPECT_NEAR (VelkVORNIX_EngineMain::masterGainFor (0.0f), 0.25118864f, 1e-7f);

    struct Case { const char* id; float knob; float left, right; };
    // The pan rows fit 1.35 × approxSqrt(1 − knob) on the left and 1.35 × approxSqrt(knob) on the
    // right; knob 0.25 gives 1.35 × 0.875 = 1.18125 and 1.35 × 0.5 = 0.675. The gain rows multiply
    // the centred pan gain of 1.0125.
    const Case cases[] = {
        { "master_pan", 0.5f, 1.0125f, 1.0125f },
        { "master_pan", 0.25f, 1.18125f, 0.675f },
        { "master_pan", 0.75f, 0.675f, 1.18125f },
        { "master_pan", 0.0f, 1.35f, 0.0f },
        { "master_output", 1.0f, 3.9810717f * 1.0125f, 3.9810717f * 1.0125f },
        { "master_input", 0.0f, 0.25118864f * 1.0125f, 0.25118864f * 1.0125f },
    };

    for (auto& c : cases)
    {
        // Each case gets a fresh rig so that earlier settings cannot leak into it.
        EngineRig rig (48000.0, 256, 0);
        rig.set (c.id, c.knob);
        auto out = rig.runConstant (0.1f, 0.1f, 400);
        EXPECT_NEAR (out.getSample (0, 255), 0.1f * bandCentre * c.left, 2e-5f) << c.id << " " << c.knob;
        EXPECT_NEAR (out.getSample (1, 255), 0.1f * bandCentre * c.right, 2e-5f) << c.id << " " << c.knob;
    }
}

TEST (Engine, SlotOrderCodeReachesTheBand)
{
    EngineRig rig (48000.0, 256, 2);

    // As the expected order shows, each digit names a 1-based slot and a 0 leaves that position
    // empty: 12045 becomes 0, 1, -1, 3, 4.
    rig.engine.setBandSlotOrder (1, 12045);
    EXPECT_EQ (rig.engine.getBand (1).getSlotOrder(), (VelkVORNIX_BandSignalProcessor::SlotOrder { 0, 1, -1, 3, 4 }));

    juce::AudioBuffer<float> b (2, 300);
    b.clear();
    b.setSample (0, 0, 0.5f);
    rig.process (b);
    for (int s = 0; s < 5; ++s)
    {
        // Slot 2 is out of the order, so it never sees the 300-sample block and its largest block
        // stays at the prepared 256; the other slots, and all of band 0, grow to 300.
        EXPECT_EQ (rig.engine.getBand (1).getSlot (s).largestBlock, s == 2 ? 256 : 300) << s;
        EXPECT_EQ (rig.engine.getBand (0).getSlot (s).largestBlock, 300) << s;
    }

    rig.engine.setBandSlotOrder (1, 12345);
    EXPECT_EQ (rig.engine.getBand (1).getSlotOrder(), (VelkVORNIX_BandSignalProcessor::SlotOrder { 0, 1, 2, 3, 4 }));
    rig.engine.setBandSlotOrder (3, 11111); // no such band: ignored
    rig.engine.setBandSlotOrder (-1, 11111);
}

TEST (Engine, LongBlockGrowsTheBuffersAndMatchesShortBlocks)
{
    // Every knob away from its centre so the width stages and the master limiter run too.
    auto configure = [] (EngineRig& rig)
    {
        for (auto id : { "lowband_width", "midband_width", "highband_width" })
            rig.set (id, 0.8f);
        rig.set ("master_limit", 1.0f);
        rig.set ("mastereq_onoff", 1.0f);
        rig.set ("mastereq_highgain", 0.9f);
        // Forty silent blocks let the ramps of the new settings finish before the comparison.
        rig.runConstant (0.0f, 0.0f, 40);
    };

    // Both rigs are prepared for 512 samples, so the 4096-sample block makes the engine grow its
    // buffers mid-stream.
    EngineRig whole (48000.0, 512), pieces (48000.0, 512);
    configure (whole);
    configure (pieces);

    juce::Random rnd (9);
    juce::AudioBuffer<float> input (2, 4096);
    velksig::fillNoise (input, rnd, 1.0f, 4096);

    auto big = input;
    whole.process (big);

    for (int start = 0; start < 4096; start += 512)
    {
        juce::AudioBuffer<float> b (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            b.copyFrom (ch, 0, input, ch, start, 512);
        pieces.process (b);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (big.getSample (ch, start + i), b.getSample (ch, i)) << start + i;
    }

    EXPECT_EQ (whole.engine.largestBlock, 4096);
    EXPECT_EQ (whole.engine.getBand (2).largestBlock, 4096);
}

TEST (Engine, MasterLimiterHoldsTheCeilingAndAddsItsLookAhead)
{
    EngineRig rig (48000.0, 512, 0);
    rig.set ("master_output", 1.0f); // +12 dB into the limiter
    rig.set ("master_limit", 1.0f);

    // A 0.9 sine raised by 12 dB goes far over the ceiling; peaks are taken only from block 100
    // on, after the limiter has settled.
    auto sine = velktest::makeSine (2, 512 * 200, 440.0f, 48000.0, 0.9f);
    float peak = 0.0f;
    for (int k = 0; k < 200; ++k)
    {
        juce::AudioBuffer<float> b (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            b.copyFrom (ch, 0, sine, ch, k * 512, 512);
        rig.process (b);
        if (k >= 100)
            peak = std::max (peak, b.getMagnitude (0, 512));
    }
    // The ceiling of 0.9660509 is allowed 1% overshoot, and a peak above 0.9 shows the output is
    // limited rather than silenced.
    EXPECT_LE (peak, 0.9660509f * 1.01f);
    EXPECT_GT (peak, 0.9f);

    // Off for a while, then on again after silence: the look-ahead starts empty, so a click
    // comes out after both limiters' delay and nothing from before comes back.
    rig.set ("master_limit", 0.0f);
    rig.runConstant (0.0f, 0.0f, 20);
    rig.set ("master_limit", 1.0f);

    juce::AudioBuffer<float> b (2, 1024);
    b.clear();
    b.setSample (0, 0, 0.5f);
    rig.process (b);
    // The master limiter adds a look-ahead equal to the band latency, so the click appears only
    // after twice that delay.
    const int delay = 2 * VelkVORNIX_EngineMain::bandLatencySamples;
    for (int i = 0; i < delay; ++i)
        ASSERT_EQ (b.getSample (0, i), 0.0f) << i;
    EXPECT_NE (b.getSample (0, delay), 0.0f);
}

TEST (Engine, FiniteOutputForExtremeSettingsAtEveryRate)
{
    juce::Random rnd (13);

    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (int setting = 0; setting < 4; ++setting)
        {
            EngineRig rig (rate, 480, 0);

            for (int k = 0; k < ParameterTable::numParameters; ++k)
            {
                const auto& id = table().ids[k];
                // Bypass, mute and type IDs are skipped so that every stage stays in the path and
                // only continuous settings are pushed to extremes.
                if (id.contains ("bypass") || id.contains ("mute") || id.contains ("fxslot") || id == "masterfx_type")
                    continue;

                // Setting 0 puts every knob at 0 and setting 1 puts them at 1; settings 2 and 3
                // use random values.
                const float v = setting == 0 ? 0.0f : setting == 1 ? 1.0f : rnd.nextFloat();
                rig.set (id.toRawUTF8(), v);
            }

            if (setting == 3)
                rig.set ("midhigh_freq", std::numeric_limits<float>::quiet_NaN()); // ignored

            juce::AudioBuffer<float> b (2, 480);
            for (int block = 0; block < 200; ++block)
            {
                velksig::fillNoise (b, rnd, 1.0f, 480);
                rig.process (b);
                // A NaN or an infinity in any of the 200 blocks fails the test.
                ASSERT_TRUE (velksig::allFinite (b, 480)) << rate << " setting " << setting << " block " << block;
            }
        }
    }
}

TEST (Engine, UnusableRateKeepsThePreviousOne)
{
    EngineRig rig (48000.0, 512, 2);

    // Zero, negative, NaN and infinite rates are each rejected in turn.
    for (double bad : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        rig.engine.prepareToPlay (bad, 512);
        EXPECT_EQ (rig.engine.sampleRate, 48000.0f) << bad;
        EXPECT_EQ (rig.engine.getSplit (0).sampleRate, 48000.0f) << bad;
        EXPECT_EQ (rig.engine.getBand (0).sampleRate, 48000.0f) << bad;
        // The mute ramp keeps its 48 kHz length of 19, so nothing was recomputed from the bad
        // rate.
        EXPECT_EQ (rig.engine.muteGain[0].ramp.length, 19);
    }

    // Processing still works at the kept rate afterwards.
    auto out = rig.runConstant (0.3f, -0.3f, 50);
    EXPECT_TRUE (velksig::allFinite (out, 512));
}

TEST (Engine, BypassedBandsSkipTheirChainButKeepTheirMute)
{
    EngineRig rig;
    for (auto id : { "lowband_bypass", "midband_bypass", "highband_bypass" })
        rig.set (id, 1.0f);
    rig.set ("lowband_input", 1.0f); // a bypassed band's own gains do not act
    rig.runConstant (0.0f, 0.0f, 30);

    // No band chain in the path: an impulse comes straight out of the crossovers' allpass, with
    // the master pan's gain and nothing else.
    auto impulseResponse = [&rig]
    {
        juce::AudioBuffer<float> b (2, 8192);
        b.clear();
        b.setSample (0, 0, 1.0f);
        rig.process (b);
        double energy = 0.0;
        for (int i = 0; i < 8192; ++i)
            energy += (double) b.getSample (0, i) * b.getSample (0, i);
        // Returns the first sample and the square root of the response energy, which for an
        // allpass equals its gain.
        return std::make_pair (b.getSample (0, 0), std::sqrt (energy));
    };

    auto [first, gain] = impulseResponse();
    // With the band chains skipped, the impulse comes out with no band latency.
    EXPECT_NE (first, 0.0f);
    // The energy equals masterCentre alone, without bandCentre, so the bypassed bands add no gain.
    EXPECT_NEAR (gain, masterCentre, 1e-4);

    rig.set ("highband_mute", 1.0f);
    rig.runConstant (0.0f, 0.0f, 30);
    // Mute still acts on a bypassed band: removing the high band takes energy out of the response.
    EXPECT_LT (impulseResponse().second, masterCentre * 0.9);
}

//==============================================================================
// Through the plug-in's own processor, as a host drives it.
TEST (ProcessorPath, DefaultsGiveADelayedAllpassAtThePathGain)
{
    VelkvornixAudioProcessor p;
    // The processor reports the band latency before any call to prepareToPlay.
    EXPECT_EQ (p.getLatencySamples(), VelkVORNIX_EngineMain::bandLatencySamples);

    for (double rate : { 48000.0, 96000.0 })
    {
        // Each rate is prepared and run for 100 silent blocks so that the ramps settle before the
        // impulse.
        p.prepareToPlay (rate, 512);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> b (2, 512);

        for (int k = 0; k < 100; ++k)
        {
            b.clear();
            p.processBlock (b, midi);
        }

        // An allpass keeps the energy of an impulse: the response's energy is the path gain squared.
        double energy = 0.0;
        // Thirty-two blocks of 512 samples collect the tail of the response.
        for (int k = 0; k < 32; ++k)
        {
            b.clear();
            if (k == 0)
                b.setSample (0, 0, 1.0f);
            p.processBlock (b, midi);

            for (int i = 0; i < 512; ++i)
            {
                const float v = b.getSample (0, i);
                if (k == 0 && i < VelkVORNIX_EngineMain::bandLatencySamples)
                {
                    // Nothing comes out before the reported latency.
                    ASSERT_EQ (v, 0.0f) << i;
                }
                energy += (double) v * v;
            }
            if (k == 0)
            {
                EXPECT_NE (b.getSample (0, VelkVORNIX_EngineMain::bandLatencySamples), 0.0f);
            }
        }

        // The energy of the whole response matches bandCentre × masterCentre at both rates.
        EXPECT_NEAR (std::sqrt (energy), bandCentre * masterCentre, 1e-4) << rate;
    }
}
