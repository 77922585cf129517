/*
 * Tests the signal path's processing blocks one at a time: the look-ahead limiter, the three-band
 * crossover and its cosine approximation, the master equaliser, and a band's gain, pan, width,
 * limiter and effect-slot order. Helpers drive a Limiter2 or a ThreeBandSplitProcessor through
 * whole signals in fixed blocks, and the last block may be shorter. Later helpers do the same for
 * the equaliser and the band. Knob values arrive through parameterChanged, and most tests run
 * enough blocks for the per-block glides to finish before they measure. Many checks compare
 * samples bit for bit.
 */
#include <gtest/gtest.h>
#include "engine/Limiter2.h"
#include "engine/ThreeBandSplitProcessor.h"
#include "engine/Velk3BandEqProcessor.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "engine/StereoWidthStage.h"
#include "SignalTestUtils.h"
#include "TestHelpers.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Runs a limiter over a whole signal in blocks of the given size.
    void runLimiter (Limiter2& lim, std::vector<float>& l, std::vector<float>& r, int block)
    {
        // When the length is not a multiple of the block size, the last block is shorter; the
        // limiter works in place on both channels.
        for (size_t start = 0; start < l.size(); start += (size_t) block)
        {
            const int n = (int) std::min ((size_t) block, l.size() - start);
            lim.process (l.data() + start, r.data() + start, n);
        }
    }

    // Runs a crossover on one channel; returns the three band signals.
    struct SplitOutput { std::vector<float> low, mid, high; };

    SplitOutput runSplit (ThreeBandSplitProcessor& split, const std::vector<float>& input, int block)
    {
        SplitOutput out { std::vector<float> (input.size()), std::vector<float> (input.size()), std::vector<float> (input.size()) };
        // The split reads its input from channel 0 and leaves low, mid and high in channels 0, 1
        // and 2. The buffer is cleared each block so channels 1 and 2 start from zero.
        juce::AudioBuffer<float> buffer (3, block);
        juce::MidiBuffer midi;

        for (size_t start = 0; start < input.size(); start += (size_t) block)
        {
            const int n = (int) std::min ((size_t) block, input.size() - start);
            buffer.clear();
            std::copy_n (input.data() + start, n, buffer.getWritePointer (0));
            split.processSignal (buffer, midi, n);
            std::copy_n (buffer.getReadPointer (0), n, out.low.data() + start);
            std::copy_n (buffer.getReadPointer (1), n, out.mid.data() + start);
            std::copy_n (buffer.getReadPointer (2), n, out.high.data() + start);
        }
        return out;
    }

    // A crossover at the given rate and knob settings whose frequency glides have finished.
    std::unique_ptr<ThreeBandSplitProcessor> settledSplit (double rate, float lowMid, float midHigh)
    {
        auto split = std::make_unique<ThreeBandSplitProcessor>();
        // Knobs are set before prepareToPlay. The 40 silent blocks of 512 that follow let the
        // frequency glides reach their targets.
        split->parameterChanged ("lowmid_freq", lowMid);
        split->parameterChanged ("midhigh_freq", midHigh);
        split->prepareToPlay (rate, 512);
        runSplit (*split, std::vector<float> (512 * 40, 0.0f), 512);
        return split;
    }

    // The cosine polynomial as first written, valid for angles 0..5pi/4.
    float unfoldedCos (float x)
    {
        // p is the polynomial in t, the squared angle. q = round (x · 2/π) picks the nearest
        // multiple of π/2, and quadrants 1 and 2 reflect the angle about π so the polynomial only
        // sees small angles. For example, x = 3.0 gives q = 2 (3.0 · 0.6366 = 1.91), y = 0.1416
        // and −p (0.02) ≈ −0.990.
        auto p = [] (float t) { return (((0.00002315f * t - 0.00138537f) * t + 0.04166358f) * t - 0.49999905f) * t + 0.99999994f; };
        const int q = (int) std::nearbyint (x * 0.63661975f);
        if (q == 0) return p (x * x);
        if (q == 1) { const float y = 3.1415927f - x; return -p (y * y); }
        if (q == 2) { const float y = x - 3.1415927f; return -p (y * y); }
        return 0.0f;
    }
}

//==============================================================================
TEST (Limiter, CoefficientsAndStandardSetUp)
{
    // Before setUpStandard, the look-ahead is 44 samples at 44.1 kHz and the ceiling is 1.
    Limiter2 lim (44100.0f);
    EXPECT_EQ (lim.lookAhead, 44);
    EXPECT_EQ (lim.ceiling, 1.0f);
    lim.setUpStandard();
    // The standard set-up uses 220 samples of look-ahead (5 ms at 44.1 kHz), a 5 ms attack and a
    // 300 ms release. Each coefficient is 0.01 raised to 1000 / (ms · rate), so raised to that
    // many samples it gives 0.01; for example, 0.01^(1000 / (5 · 44100)) = 0.979331. The ceiling
    // 0.9660509 is −0.3 dB.
    EXPECT_EQ (lim.lookAhead, 220);
    EXPECT_NEAR (lim.attack.coefficient, 0.979331f, 1e-6f);
    EXPECT_NEAR (lim.release.coefficient, 0.999652f, 1e-6f);
    EXPECT_EQ (lim.ceiling, 0.9660509f);

    // the look-ahead stays in samples when the rate changes, and so does the attack above
    // 44.1 kHz (below it, it stays 5 ms); the release follows the rate
    const float coefficient44 = lim.attack.coefficient;
    // Above 44.1 kHz the attack coefficient stays as it was at 44.1 kHz, so it spans 220 samples
    // rather than 5 ms. At 22050 Hz it is recomputed for 5 ms at that rate.
    lim.setSampleRate (96000.0f);
    EXPECT_EQ (lim.lookAhead, 220);
    EXPECT_NEAR (lim.attack.coefficient, coefficient44, 1e-7f);
    EXPECT_NEAR (lim.release.coefficient, std::pow (0.01f, 1000.0f / (300.0f * 96000.0f)), 1e-7f);
    lim.setSampleRate (22050.0f);
    EXPECT_NEAR (lim.attack.coefficient, std::pow (0.01f, 1000.0f / (5.0f * 22050.0f)), 1e-7f);
    lim.setSampleRate (44100.0f);
    // Going back to 44.1 kHz gives exactly the same coefficient as before.
    EXPECT_EQ (lim.attack.coefficient, coefficient44);
}

TEST (Limiter, InputUnderTheCeilingIsDelayedByExactlyTheLookAhead)
{
    struct Case { float ceiling; float amplitude; int block; };
    for (auto c : { Case { 0.9660509f, 0.5f, 512 }, Case { 3.9810717f, 0.95f, 2048 }, Case { 0.9660509f, 0.9f, 64 } })
    {
        // Setting the envelope and the held peak to the ceiling starts the limiter settled, so no
        // attack runs at the start. Input under the ceiling must then come out delayed by 220
        // samples, bit for bit, with zeros before it.
        Limiter2 lim (44100.0f);
        lim.setUpStandard();
        // The second case uses a +12 dB ceiling (3.98) with input at 0.95. Block sizes of 64, 512
        // and 2048 check that the delay does not depend on the block size.
        lim.ceiling = c.ceiling;
        lim.envelope = lim.heldPeak = c.ceiling;
        lim.setMaximumBlockSize (c.block);

        juce::Random rnd (7);
        std::vector<float> inL (20000), inR (20000);
        for (size_t i = 0; i < inL.size(); ++i)
        {
            inL[i] = c.amplitude * (2.0f * rnd.nextFloat() - 1.0f);
            inR[i] = c.amplitude * (2.0f * rnd.nextFloat() - 1.0f);
        }

        auto outL = inL, outR = inR;
        runLimiter (lim, outL, outR, c.block);

        for (size_t i = 0; i < outL.size(); ++i)
        {
            ASSERT_EQ (outL[i], i < 220 ? 0.0f : inL[i - 220]) << i;
            ASSERT_EQ (outR[i], i < 220 ? 0.0f : inR[i - 220]) << i;
        }
    }
}

TEST (Limiter, FullScaleSineStaysUnderTheCeiling)
{
    Limiter2 lim (44100.0f);
    lim.setUpStandard();

    std::vector<float> l (44100), r (44100);
    // A full-scale 997 Hz sine, one second long: every cycle's peak is over the ceiling, so the
    // limiter must act on each of them.
    for (size_t i = 0; i < l.size(); ++i)
        l[i] = r[i] = std::sin (2.0f * pi * 997.0f * (float) i / 44100.0f);

    runLimiter (lim, l, r, 512);

    float peak = 0.0f;
    for (size_t i = 0; i < l.size(); ++i)
    {
        if (i < 220)
        {
            ASSERT_EQ (l[i], 0.0f);
        }
        peak = std::max (peak, std::abs (l[i]));
    }

    // The peak may overshoot the ceiling by 1% and must reach at least 97% of it, so the sine is
    // held at the ceiling rather than pulled far below it.
    EXPECT_LE (peak, 0.9660509f * 1.01f);
    EXPECT_GE (peak, 0.9660509f * 0.97f); // limited, not squashed
}

TEST (Limiter, SpikeLeavesNearTheCeilingAndGainRecoversWithTheRelease)
{
    Limiter2 lim (44100.0f);
    lim.setUpStandard();

    std::vector<float> l (220 + 4410, 0.0f), r (l.size(), 0.0f);
    // A single left sample at 2.0. Processing 221 samples takes it through the 220-sample delay
    // line to output index 220.
    l[0] = 2.0f;
    lim.process (l.data(), r.data(), 221);
    EXPECT_EQ (lim.heldPeak, 2.0f); // still held on the sample the spike leaves the delay line
    lim.process (l.data() + 221, r.data() + 221, (int) l.size() - 221);

    // The spike leaves at about 0.97, so the gain applied to it is close to 0.97 / 2.
    EXPECT_NEAR (l[220], 0.97f, 0.01f);
    EXPECT_EQ (lim.heldPeak, 0.9660509f); // the spike has left the hold

    // 100 ms into the 300 ms release the gain is still well down; after a second it is back
    EXPECT_GT (lim.envelope, 1.15f);
    // One more second of silence lets the 300 ms release bring the envelope back to the ceiling.
    std::vector<float> rest (44100, 0.0f), restR (44100, 0.0f);
    runLimiter (lim, rest, restR, 512);
    EXPECT_NEAR (lim.envelope, 0.9660509f, 1e-3f);
}

//==============================================================================
TEST (Crossover, CosineFoldingKeepsValidRangeAndFixesTheRest)
{
    // Over 0..5π/4 the folded approxCos must equal the reference bit for bit. The range stops 0.01
    // short so that rounding near the top cannot reach q = 3, which starts at 5π/4.
    for (float x = 0.0f; x < 5.0f * pi / 4.0f - 0.01f; x += 0.001f)
        ASSERT_EQ (CrossoverSection::approxCos (x), unfoldedCos (x)) << x;

    // Across −7..13, well beyond one period on both sides, it must stay within 4e-4 of std::cos.
    for (float x = -7.0f; x < 13.0f; x += 0.01f)
        ASSERT_NEAR (CrossoverSection::approxCos (x), std::cos (x), 4e-4f) << x;
}

TEST (Crossover, FrequencyMappings)
{
    // Knob 0.5 gives the geometric mean of each range's ends, for example sqrt (50 · 1300) =
    // 254.95 Hz and sqrt (1400 · 14000) = 4427.19 Hz.
    EXPECT_NEAR (ThreeBandSplitProcessor::lowMidFrequencyFor (0.0f), 50.0f, 0.01f);
    EXPECT_NEAR (ThreeBandSplitProcessor::lowMidFrequencyFor (0.5f), 254.95f, 0.01f);
    EXPECT_NEAR (ThreeBandSplitProcessor::lowMidFrequencyFor (1.0f), 1300.0f, 0.1f);
    EXPECT_NEAR (ThreeBandSplitProcessor::midHighFrequencyFor (0.0f), 1400.0f, 0.1f);
    EXPECT_NEAR (ThreeBandSplitProcessor::midHighFrequencyFor (0.5f), 4427.19f, 0.1f);
    EXPECT_NEAR (ThreeBandSplitProcessor::midHighFrequencyFor (1.0f), 14000.0f, 1.0f);
}

TEST (Crossover, BandsOfAnImpulseSumToAnAllpass)
{
    struct Setting { float lowMid, midHigh; };
    const Setting settings[] = { { 0.5f, 0.5f }, { 0.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f }, { 1.0f, 0.0f } };

    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (auto s : settings)
        {
            // Each setting gets a fresh, settled split so the impulse meets no leftover state.
            auto split = settledSplit (rate, s.lowMid, s.midHigh);

            std::vector<float> impulse (16384, 0.0f);
            impulse[0] = 1.0f;
            auto bands = runSplit (*split, impulse, 512);

            std::vector<float> sum (impulse.size());
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] = bands.low[i] + bands.mid[i] + bands.high[i];

            // If low + mid + high is an allpass, the summed impulse response has magnitude 1 in
            // every bin, and the worst deviation must stay under 1e-4. The settings include both
            // crossovers at their extremes and the two only 100 Hz apart (1300 and 1400 Hz).
            const auto mag = velksig::magnitudeSpectrum (sum);
            double worst = 0.0;
            for (double m : mag)
                worst = std::max (worst, std::abs (m - 1.0));

            EXPECT_LT (worst, 1e-4) << rate << " Hz, knobs " << s.lowMid << " " << s.midHigh;

            // and each band carries a real share of the signal
            for (auto* band : { &bands.low, &bands.mid, &bands.high })
            {
                double energy = 0.0;
                for (float v : *band)
                    energy += (double) v * v;
                // Rejects a sum that passes only because one band carries everything.
                EXPECT_GT (energy, 1e-4) << rate;
            }
        }
    }
}

TEST (Crossover, StableAndFiniteAtEveryHostRate)
{
    struct Setting { float lowMid, midHigh; };
    const Setting settings[] = { { 1.0f, 1.0f }, { 0.0f, 1.0f }, { 0.0f, 0.0f }, { 1.0f, 0.0f } };

    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (auto s : settings)
        {
            auto split = settledSplit (rate, s.lowMid, s.midHigh);

            for (auto* section : { &split->lowMidSection, &split->midHighSection, &split->phaseSection })
            {
                // Each section's coefficient must stay inside the unit circle and its frequency at
                // or below 0.45 times the rate. At 22050 Hz this holds the mid-high crossover near
                // 9922 Hz instead of 14000.
                EXPECT_LT (std::abs (section->allpassCoeff), 1.0f) << rate;
                EXPECT_LT (section->frequency, 0.45f * (float) rate + 0.01f) << rate;
            }

            juce::Random rnd (3);
            std::vector<float> noise ((size_t) rate * 2);
            for (auto& v : noise)
                v = 2.0f * rnd.nextFloat() - 1.0f;

            // Two seconds of full-scale noise in blocks of 480; every band sample must be finite
            // and stay below 4.
            auto bands = runSplit (*split, noise, 480);
            float peak = 0.0f;
            for (auto* band : { &bands.low, &bands.mid, &bands.high })
                for (float v : *band)
                {
                    ASSERT_TRUE (std::isfinite (v)) << rate;
                    peak = std::max (peak, std::abs (v));
                }
            EXPECT_LT (peak, 4.0f) << rate << " Hz, knobs " << s.lowMid << " " << s.midHigh;
        }
    }
}

TEST (Crossover, SilenceClearsStatesOnceAndHoldsTheGlide)
{
    auto split = settledSplit (48000.0, 0.5f, 0.5f);
    std::vector<float> music (2048);
    for (size_t i = 0; i < music.size(); ++i)
        music[i] = 0.5f * std::sin (2.0f * pi * 300.0f * (float) i / 48000.0f);
    runSplit (*split, music, 512);

    split->parameterChanged ("midhigh_freq", 1.0f);
    // The mid-high section and the phase section receive the same target, so they glide together.
    EXPECT_EQ (split->midHighSection.frequencyRamp.getTarget(), split->phaseSection.frequencyRamp.getTarget());
    const float before = split->midHighSection.frequency;

    // With hasSignal false, the split outputs zeros even for nonzero input and clears every
    // section's state, while the frequencies stay where they were.
    split->hasSignal = false;
    auto out = runSplit (*split, std::vector<float> (1024, 0.25f), 512);
    for (auto* band : { &out.low, &out.mid, &out.high })
        for (float v : *band)
            ASSERT_EQ (v, 0.0f);

    for (auto* section : { &split->lowMidSection, &split->midHighSection, &split->phaseSection })
        for (float s : section->state)
            EXPECT_EQ (s, 0.0f);
    EXPECT_EQ (split->midHighSection.frequency, before); // no glide while silent

    // Once signal is back the glide resumes, and the two sections move in step.
    split->hasSignal = true;
    runSplit (*split, std::vector<float> (512, 0.25f), 512);
    EXPECT_GT (split->midHighSection.frequency, before);
    EXPECT_EQ (split->midHighSection.frequency, split->phaseSection.frequency);

    // a new rate recomputes the coefficients at the next block
    split->prepareToPlay (96000.0, 512);
    runSplit (*split, std::vector<float> (512, 0.25f), 512);
    const float f = split->lowMidSection.frequency;
    EXPECT_NEAR (f, 254.95f, 0.01f);
    EXPECT_EQ (split->lowMidSection.omega, (f + f) * 3.1415927f / 96000.0f);
}

//==============================================================================
namespace
{
    // Sends 0.5 to every equaliser knob; the gains are then centred.
    void sendEqDefaults (Velk3BandEqProcessor& eq)
    {
        for (auto id : { "mastereq_lowgain", "mastereq_lowfreq", "mastereq_midgain", "mastereq_midfreq", "mastereq_highgain", "mastereq_highfreq" })
            eq.parameterChanged (id, 0.5f);
    }

    // Gain of the equaliser at one frequency, after its glides have finished.
    double eqGainDb (Velk3BandEqProcessor& eq, double freq, double rate)
    {
        // One second at the rate fits a whole number of periods for a whole-number frequency. Only
        // the second half is measured, after the filter's transient.
        const int n = (int) rate; // one second: whole periods for whole-number frequencies
        juce::AudioBuffer<float> in (2, n);
        for (int i = 0; i < n; ++i)
            in.setSample (0, i, 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * i / rate));
        in.copyFrom (1, 0, in, 0, 0, n);

        auto out = in;
        juce::MidiBuffer midi;
        // The equaliser processes a copy in place, and the untouched input serves as the
        // reference.
        eq.processSignal (out, midi, n);

        const int tail = n / 2;
        // The gain in dB is the ratio of the amplitudes at freq in output and input, taken over
        // the same half.
        return velksig::gainDb (velksig::amplitudeAt (out.getReadPointer (1, tail), tail, freq, rate)
                                / velksig::amplitudeAt (in.getReadPointer (1, tail), tail, freq, rate));
    }

    void runBlocks (Velk3BandEqProcessor& eq, int blocks)
    {
        // Silent 256-sample blocks advance the glides without needing any signal.
        juce::AudioBuffer<float> b (2, 256);
        juce::MidiBuffer midi;
        for (int k = 0; k < blocks; ++k)
        {
            b.clear();
            eq.processSignal (b, midi, 256);
        }
    }
}

TEST (MasterEq, CentredGainsPassTheInputBitForBit)
{
    // The gains are centred while the frequencies are moved, so the sections glide through the 40
    // blocks below. The output must still equal the input exactly at every block.
    Velk3BandEqProcessor eq;
    sendEqDefaults (eq);
    eq.parameterChanged ("mastereq_lowfreq", 0.1f);
    eq.parameterChanged ("mastereq_midfreq", 0.9f);
    eq.parameterChanged ("mastereq_highfreq", 1.0f);
    eq.prepareToPlay (44100.0, 512);

    juce::Random rnd (11);
    juce::AudioBuffer<float> b (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 40; ++block) // through the glides and after them
    {
        velksig::fillNoise (b, rnd, 0.9f, 512);
        auto input = b;
        eq.processSignal (b, midi, 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (b.getSample (ch, i), input.getSample (ch, i));
    }
}

TEST (MasterEq, BoostedMidBandGivesTwelveDecibelsAtItsCentre)
{
    Velk3BandEqProcessor eq;
    sendEqDefaults (eq);
    // A mid gain of 1 is +12 dB. Twenty blocks of 256 settle the mid frequency at its centre of
    // 1000 Hz.
    eq.parameterChanged ("mastereq_midgain", 1.0f);
    runBlocks (eq, 20);
    EXPECT_NEAR (eq.mid.frequency, 1000.0f, 0.5f);

    EXPECT_NEAR (eqGainDb (eq, 1000.0, 44100.0), 12.0, 0.05);
    // An octave either side the boost is about 1.9 dB, and two octaves up about 0.4 dB.
    EXPECT_NEAR (eqGainDb (eq, 2000.0, 44100.0), 1.9, 0.3);
    EXPECT_NEAR (eqGainDb (eq, 500.0, 44100.0), 1.9, 0.3);
    EXPECT_NEAR (eqGainDb (eq, 4000.0, 44100.0), 0.4, 0.2);

    // a new rate keeps the centre where the knob put it
    eq.prepareToPlay (96000.0, 512);
    runBlocks (eq, 1);
    // One block at 96 kHz leaves the centre at 1000 Hz, so the frequency is held in Hz and not as
    // a fraction of the rate.
    EXPECT_NEAR (eq.mid.frequency, 1000.0f, 0.01f);
    EXPECT_NEAR (eqGainDb (eq, 1000.0, 96000.0), 12.0, 0.05);

    // a cut is the mirror image
    eq.parameterChanged ("mastereq_midgain", 0.0f);
    // Gains are taken whole at the next block, so the cut is already in place inside eqGainDb's
    // own second of signal.
    EXPECT_NEAR (eqGainDb (eq, 1000.0, 96000.0), -12.0, 0.05);
}

TEST (MasterEq, FrequenciesGlideFromConstructionGainsDoNot)
{
    Velk3BandEqProcessor eq;
    sendEqDefaults (eq);
    // With centred knobs the low and high targets are 109.54 Hz and 6708.2 Hz.
    EXPECT_NEAR (eq.low.frequencyRamp.getTarget(), 109.54f, 0.01f);
    EXPECT_NEAR (eq.high.frequencyRamp.getTarget(), 6708.2f, 0.1f);

    // the first blocks glide every section from 4000 Hz over 17 blocks
    for (int block = 1; block <= 17; ++block)
    {
        runBlocks (eq, 1);
        // Every section starts at 4000 Hz and moves a seventeenth of the way per block. For
        // example, after block 1 the mid is at 4000 − 3000/17 = 3823.5 Hz, and after block 17 it
        // is at 1000 Hz.
        EXPECT_NEAR (eq.mid.frequency, 4000.0f + (float) block * (1000.0f - 4000.0f) / 17.0f, 0.05f) << block;
    }
    runBlocks (eq, 1);
    // The eighteenth block leaves the low section at its target.
    EXPECT_NEAR (eq.low.frequency, eq.low.frequencyRamp.getTarget(), 0.01f);

    // a gain change is taken at the next block, whole
    eq.parameterChanged ("mastereq_highgain", 1.0f);
    runBlocks (eq, 1);
    // m1 already matches (A − 1) / (0.75 √A) with A = 3.9810717, the +12 dB linear gain, after one
    // block, so the high gain does not glide.
    EXPECT_NEAR (eq.high.m1, (3.9810717f - 1.0f) / (0.75f * std::sqrt (3.9810717f)), 1e-4f);
}

//==============================================================================
TEST (BandChain, GainPanAndCeilingNumbers)
{
    using Band = VelkVORNIX_BandSignalProcessor;
    // The input gain is 1 at the centre. A knob of 1 gives 15.85 (+24 dB), 0 gives its reciprocal,
    // and 0.75 gives +3 dB.
    EXPECT_EQ (Band::inputGainFor (0.5f), 1.0f);
    EXPECT_NEAR (Band::inputGainFor (1.0f), 15.85f, 0.01f);
    EXPECT_NEAR (Band::inputGainFor (0.0f), 1.0f / 15.85f, 1e-4f);
    EXPECT_NEAR (Band::inputGainFor (0.75f), 1.4125f, 1e-4f); // +3 dB

    struct Pan { float knob, left, right, tolerance; };
    // Exactly centred, each side gets 0.98995; just off centre both drop to about 0.707, so the
    // centre is a case of its own. The extremes give full gain on one side and silence on the
    // other.
    for (auto p : { Pan { 0.5f, 0.98995f, 0.98995f, 1e-5f }, Pan { 0.4999f, 0.7072f, 0.7070f, 1e-4f },
                    Pan { 0.0f, 1.0f, 0.0f, 1e-7f }, Pan { 1.0f, 0.0f, 1.0f, 1e-7f } })
    {
        float l, r;
        Band::panGainsFor (p.knob, l, r);
        EXPECT_NEAR (l, p.left, p.tolerance) << p.knob;
        EXPECT_NEAR (r, p.right, p.tolerance) << p.knob;
    }
}

namespace
{
    // A band at 44100 Hz that has received its defaults and settled.
    struct BandRig
    {
        // A band built with the argument 1; its parameters carry the midband_ prefix.
        VelkVORNIX_BandSignalProcessor band { 1 };
        juce::MidiBuffer midi;

        BandRig()
        {
            for (auto id : { "input", "width", "pan", "output" })
                band.parameterChanged (juce::String ("midband_") + id, 0.5f);
            // A limit of 0 leaves the limiter's ceiling at +12 dB, as the limit switch check below
            // confirms.
            band.parameterChanged ("midband_limit", 0.0f);
            band.prepareToPlay (44100.0, 512);
            // Forty silent blocks let every glide finish before a single knob is changed.
            run (0.0f, 0.0f, 40);
        }

        // Runs blocks of constant input; returns the last output sample of each channel.
        std::pair<float, float> run (float left, float right, int blocks, int n = 512)
        {
            juce::AudioBuffer<float> b (2, n);
            for (int k = 0; k < blocks; ++k)
            {
                juce::FloatVectorOperations::fill (b.getWritePointer (0), left, n);
                juce::FloatVectorOperations::fill (b.getWritePointer (1), right, n);
                band.processSignal (b, midi, n);
            }
            // After enough blocks of constant input, the last sample shows the steady gain.
            return { b.getSample (0, n - 1), b.getSample (1, n - 1) };
        }
    };
}

TEST (BandChain, SteadyGainsThroughTheChain)
{
    struct Case { const char* id; float knob; float expectedLeft, expectedRight; };
    // centre is the pan gain at knob 0.5. It multiplies every case except the pan cases, which set
    // their own pan gains.
    const float centre = 0.98994946f;
    const Case cases[] = {
        { "midband_input", 0.5f, 0.1f * centre, 0.1f * centre },
        { "midband_input", 0.75f, 0.1f * 1.4125375f * centre, 0.1f * 1.4125375f * centre },
        { "midband_input", 1.0f, 0.1f * 15.848932f * centre, 0.1f * 15.848932f * centre },
        { "midband_output", 0.0f, 0.1f / 15.848932f * centre, 0.1f / 15.848932f * centre },
        { "midband_pan", 0.0f, 0.1f, 0.0f },
        { "midband_pan", 0.4999f, 0.07072f, 0.07070f },
        { "midband_width", 0.0f, 0.05f * centre, 0.05f * centre }, // (L + R) / 2 with R = 0
    };

    for (auto& c : cases)
    {
        BandRig rig;
        rig.band.parameterChanged (c.id, c.knob);
        const bool widthCase = juce::String (c.id).endsWith ("width");
        // Width cases feed 0.1 on the left and 0 on the right, so width 0 gives the mono mean (0.1
        // + 0) / 2 = 0.05 before the centre pan gain. The 60 blocks let the glides settle.
        auto out = rig.run (0.1f, widthCase ? 0.0f : 0.1f, 60);
        EXPECT_NEAR (out.first, c.expectedLeft, 2e-5f) << c.id << " " << c.knob;
        EXPECT_NEAR (out.second, c.expectedRight, 2e-5f) << c.id << " " << c.knob;
    }
}

TEST (BandChain, LimitSwitchGlidesTheCeilingOverSeventeenBlocks)
{
    BandRig rig;
    // With the limit switch off, the ceiling sits at 12 dB.
    EXPECT_EQ (rig.band.getLimiter().ceilingDb, 12.0f);

    rig.band.parameterChanged ("midband_limit", 1.0f);
    for (int block = 1; block <= 17; ++block)
    {
        rig.run (0.0f, 0.0f, 1);
        // The ceiling falls linearly by 12.3 dB over 17 blocks, for example to 12 − 12.3 / 17 =
        // 11.276 dB after the first. It ends at −0.3 dB, which is 0.9660509 linear.
        EXPECT_NEAR (rig.band.getLimiter().ceilingDb, 12.0f - 12.3f * (float) block / 17.0f, 1e-4f) << block;
    }
    EXPECT_NEAR (rig.band.getLimiter().ceiling, 0.9660509f, 1e-5f);

    // the band is always delayed by the limiter's look-ahead
    juce::AudioBuffer<float> b (2, 512);
    b.clear();
    b.setSample (0, 0, 0.5f);
    rig.band.processSignal (b, rig.midi, 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ (b.getSample (0, i) != 0.0f, i == 220) << i;
}

TEST (BandChain, WidthStage)
{
    juce::Random rnd (5);
    juce::AudioBuffer<float> in (2, 256);

    auto process = [&] (StereoWidthStage& w)
    {
        velksig::fillNoise (in, rnd, 0.5f, 256);
        auto out = in;
        w.process (out.getWritePointer (0), out.getWritePointer (1), 256);
        return out;
    };

    StereoWidthStage w;
    // Width 0.5 passes the left channel through exactly.
    w.setWidth (0.5f);
    auto out = process (w);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (out.getSample (0, i), in.getSample (0, i));

    w.setWidth (0.75f);
    // A width of 0.75 gives a factor of 1.4925.
    EXPECT_NEAR (w.widthFactor.getTarget(), 1.4925f, 1e-6f);

    w.setWidth (0.0f);
    // Twenty-two blocks complete the glide to width 0, which leaves both channels at their mono
    // mean.
    for (int k = 0; k < 22; ++k)
        out = process (w);
    for (int i = 0; i < 256; ++i)
    {
        const float mono = (in.getSample (0, i) + in.getSample (1, i)) * 0.5f;
        ASSERT_NEAR (out.getSample (0, i), mono, 1e-6f);
        ASSERT_NEAR (out.getSample (1, i), mono, 1e-6f);
    }

    // back to the centre: the stage runs 22 more blocks while the factor returns to 1, then drops out
    w.setWidth (0.6f);
    for (int k = 0; k < 22; ++k)
        process (w);
    w.setWidth (0.5f);
    for (int k = 0; k < 22; ++k)
    {
        // During the 22 blocks of the glide back the stage reports itself running. Afterwards it
        // stops, and the next block passes the input exactly.
        EXPECT_TRUE (w.isRunning()) << k;
        process (w);
    }
    EXPECT_FALSE (w.isRunning());
    out = process (w);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (out.getSample (1, i), in.getSample (1, i));
}

TEST (BandChain, SlotOrderCodes)
{
    using Band = VelkVORNIX_BandSignalProcessor;
    using Order = Band::SlotOrder;
    // Digits are read most significant first, one per position. Digit d names slot d − 1 and 0
    // gives −1; for example, 12045 leaves the third position empty.
    EXPECT_EQ (Band::decodeSlotOrder (12345), (Order { 0, 1, 2, 3, 4 }));
    EXPECT_EQ (Band::decodeSlotOrder (54321), (Order { 4, 3, 2, 1, 0 }));
    EXPECT_EQ (Band::decodeSlotOrder (12045), (Order { 0, 1, -1, 3, 4 }));
    // Digits 6 to 9 still decode, to slots 5 to 8.
    EXPECT_EQ (Band::decodeSlotOrder (67890), (Order { 5, 6, 7, 8, -1 }));
    EXPECT_EQ (Band::decodeSlotOrder (9912345), (Order { 0, 1, 2, 3, 4 })); // only the last five digits count

    // a position whose digit is not 1..5 runs no slot: the slot skipped never sees the longer block
    BandRig rig;
    // The band is prepared for 256-sample blocks and then given one block of 300.
    rig.band.prepareToPlay (44100.0, 256);
    rig.band.setSlotOrderCode (12045);
    rig.run (0.1f, 0.1f, 1, 300);
    // Every slot that ran reports 300 as its largest block. Slot 2, named by no position, still
    // reports the 256 it was prepared with.
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ (rig.band.getSlot (s).largestBlock, s == 2 ? 256 : 300) << s;
}
