// Chorus, Flanger, Phaser, Comb Filter, Tremolo/Pan, Random Pan and RingMod: knob laws, DC and
// level checks of the wet factors and the dry/wet law, width with a mono input, the panners'
// channel sums, the chorus's fixed delay, feedback at its top, and smooth swept reads.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>
#include "engine/DspMath.h"
#include "effects/EffectDsp.h"
#include "effects/ModulationLaws.h"
#include "effects/VelkChorusProcessor.h"
#include "effects/VelkFlangerProcessor.h"
#include "effects/VelkPhaserProcessor.h"
#include "effects/VelkCombProcessor.h"
#include "effects/VelkTremoloPanProcessor.h"
#include "effects/VelkRndPannerProcessor.h"
#include "effects/VelkRingModProcessor.h"

namespace
{
    using Signal = std::vector<float>;

    // An effect driven as the slot drives it: initialise, prepareToPlay, setParameter, blocks.
    template <typename Fx>
    struct Rig
    {
        explicit Rig (double hostRate = 48000.0, int block = 512) : rate (hostRate), blockSize (block)
        {
            fx.initialise();
            fx.prepareToPlay (rate, blockSize);
        }

        Rig& set (int index, float value)
        {
            fx.setParameter (index, value);
            return *this;
        }

        // Every ramp at its target, lines empty, the LFO at phase 0: a rate change there and back.
        Rig& settle()
        {
            fx.prepareToPlay (rate * 2.0, blockSize);
            fx.prepareToPlay (rate, blockSize);
            return *this;
        }

        std::pair<Signal, Signal> run (const Signal& left, const Signal& right)
        {
            Signal outL (left.size()), outR (right.size());
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;

            for (size_t start = 0; start < left.size(); start += (size_t) blockSize)
            {
                const int n = (int) std::min<size_t> ((size_t) blockSize, left.size() - start);
                for (int i = 0; i < n; ++i)
                {
                    block.setSample (0, i, left[start + (size_t) i]);
                    block.setSample (1, i, right[start + (size_t) i]);
                }

                fx.processSignal (block, midi, n);

                for (int i = 0; i < n; ++i)
                {
                    outL[start + (size_t) i] = block.getSample (0, i);
                    outR[start + (size_t) i] = block.getSample (1, i);
                }
            }

            return { outL, outR };
        }

        std::pair<Signal, Signal> runMono (const Signal& x) { return run (x, x); }

        Signal dc (double seconds, float level = 1.0f) const { return Signal ((size_t) (seconds * rate), level); }

        Signal sine (double seconds, double freq, float amplitude) const
        {
            Signal x ((size_t) (seconds * rate));
            for (size_t i = 0; i < x.size(); ++i)
                x[i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * freq * (double) i / rate);
            return x;
        }

        double rate;
        int blockSize;
        Fx fx;
    };

    float maxAbs (const Signal& x, size_t from = 0)
    {
        float m = 0.0f;
        for (size_t i = from; i < x.size(); ++i)
            m = std::max (m, std::abs (x[i]));
        return m;
    }

    // From a sample on; the first block of a rig still glides from the construction wet gain.
    float maxDifference (const Signal& a, const Signal& b, size_t from = 0)
    {
        float m = 0.0f;
        for (size_t i = from; i < a.size(); ++i)
            m = std::max (m, std::abs (a[i] - b[i]));
        return m;
    }

    // Largest second difference from a sample on: a click or a misread sample stands out in it.
    float maxSecondDifference (const Signal& y, size_t from)
    {
        float m = 0.0f;
        for (size_t i = std::max<size_t> (from, 2); i < y.size(); ++i)
            m = std::max (m, std::abs (y[i] - 2.0f * y[i - 1] + y[i - 2]));
        return m;
    }

    // Steady DC output of an effect with the given D/W and, where it has one, Gain knob.
    template <typename Fx>
    float settledDc (int dryWetIndex, float dryWet, int gainIndex, float gain, std::function<void (Rig<Fx>&)> setUp)
    {
        Rig<Fx> rig;
        rig.set (dryWetIndex, dryWet);
        if (gainIndex >= 0)
            rig.set (gainIndex, gain);
        setUp (rig);
        rig.settle();
        const auto out = rig.runMono (rig.dc (1.5));
        return out.first.back();
    }
}

//==============================================================================
TEST (ModulationKnobLaws, AtQuarterSteps)
{
    namespace law = velk::modlaw;

    struct Law
    {
        const char* name;
        std::function<float (float)> map;
        float expected[5];
    };

    const Law laws[] = {
        { "sweep depth",       law::sweepDepth,      { 0.0f, 0.0586707f, 0.182744f, 0.445127f, 1.0f } },
        { "chorus FB",         law::chorusFeedback,  { 0.1f, 0.2f, 0.3f, 0.4f, 0.5f } },
        { "flanger FB",        law::flangerFeedback, { 0.2f, 0.627252f, 0.8292871f, 0.924824f, 0.97f } },
        { "phaser FB",         law::phaserFeedback,  { 0.1f, 0.582739f, 0.81101274f, 0.918957f, 0.97f } },
        { "comb FB",           law::combFeedback,    { 0.5f, 0.774662f, 0.90454173f, 0.965958f, 0.995f } },
        { "comb Mod",          law::combDepth,       { 0.2f, 0.246937f, 0.34619522f, 0.556102f, 1.0f } },
        { "comb Delay ms",     [] (float v) { return 1000.0f * law::combDelaySeconds (v); }, { 3.0f, 5.33484f, 9.4868345f, 16.8702f, 30.0f } },
        { "tremolo Mod",       law::tremoloDepth,    { 0.65f, 0.723911f, 0.806226f, 0.897901f, 1.0f } },
        { "tremolo Sin/Squ",   law::tremoloShape,    { 1.0f, 1.41421f, 2.0f, 2.82843f, 4.0f } },
        { "random pan Hz",     law::randomPanRateHz, { 0.1f, 0.37606f, 1.4142135f, 5.3183f, 20.0f } },
        { "random pan Range",  law::randomPanRange,  { 0.1f, 0.325f, 0.55f, 0.775f, 1.0f } },
        { "ring mod Hz",       law::ringModFrequencyHz, { 10.0f, 31.6228f, 100.0f, 316.228f, 1000.0f } },
        { "ring mod Sin/Squ",  law::ringModDrive,    { 1.0f, 1.23149f, 1.51658f, 1.86765f, 2.3f } },
    };

    for (const auto& l : laws)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR (l.map (0.25f * (float) i), l.expected[i], std::max (1e-6f, l.expected[i] * 2e-5f))
                << l.name << " at " << 0.25f * (float) i;

    // The "Rate" knob of each LFO effect spans that effect's range.
    struct RateCase { const char* name; std::function<float (float)> rateAt; float minimum, maximum; };
    auto rateOf = [] (auto& fx, float knob) { fx.setParameter (0, knob); return fx.getClock().rateHz(); };
    VelkChorusProcessor chorus;   chorus.initialise();
    VelkFlangerProcessor flanger; flanger.initialise();
    VelkPhaserProcessor phaser;   phaser.initialise();
    VelkCombProcessor comb;       comb.initialise();
    VelkTremoloPanProcessor trem; trem.initialise();

    const RateCase rates[] = {
        { "chorus",  [&] (float v) { return rateOf (chorus, v); },  0.15f, 0.75f },
        { "flanger", [&] (float v) { return rateOf (flanger, v); }, 0.05f, 10.0f },
        { "phaser",  [&] (float v) { return rateOf (phaser, v); },  0.05f, 20.0f },
        { "comb",    [&] (float v) { return rateOf (comb, v); },    0.05f, 20.0f },
        { "tremolo", [&] (float v) { return rateOf (trem, v); },    0.1f, 12.0f },
    };

    for (const auto& r : rates)
    {
        EXPECT_NEAR (r.rateAt (0.0f), r.minimum, r.minimum * 1e-5f) << r.name;
        EXPECT_NEAR (r.rateAt (1.0f), r.maximum, r.maximum * 1e-5f) << r.name;
        EXPECT_NEAR (r.rateAt (0.5f), std::sqrt (r.minimum * r.maximum), r.maximum * 1e-5f) << r.name;
        EXPECT_NEAR (r.rateAt (std::numeric_limits<float>::quiet_NaN()), r.minimum, r.minimum * 1e-5f) << r.name;
    }
}

//==============================================================================
// DC passes the swept delays' and the phaser's wet paths unchanged (feedback is high-passed),
// so the steady output is dry + wet factor x gain x wet.
TEST (ModulationEffects, DcLevelFollowsWetFactorGainAndDryWetLaw)
{
    struct Case
    {
        const char* name;
        std::function<float (float, float)> settled; // (D/W, Gain knob) -> steady output
        float wetFactor;
        bool hasGain;
    };

    auto noSetUp = [] (auto&) {};
    const Case cases[] = {
        { "chorus",  [&] (float dw, float g) { return settledDc<VelkChorusProcessor> (4, dw, 3, g, noSetUp); },  1.3f, true },
        { "flanger", [&] (float dw, float g) { return settledDc<VelkFlangerProcessor> (4, dw, 3, g, noSetUp); }, 1.2f, true },
        { "phaser",  [&] (float dw, float g) { return settledDc<VelkPhaserProcessor> (4, dw, 3, g, noSetUp); },  1.1f, true },
        { "comb",    [&] (float dw, float) { return settledDc<VelkCombProcessor> (4, dw, -1, 0.0f, noSetUp); },   1.2f, false },
    };

    for (const auto& c : cases)
    {
        for (float dw : { 0.0f, 0.25f, 0.5f, 1.0f })
        {
            for (float g : { 0.0f, 1.0f })
            {
                if (g > 0.0f && ! c.hasGain)
                    continue;

                const float expected = approxSqrt (1.0f - dw) + c.wetFactor * velk::gainKnob (g) * approxSqrt (dw);
                EXPECT_NEAR (c.settled (dw, g), expected, 1e-3f * expected) << c.name << ", D/W " << dw << ", Gain " << g;
            }
        }
    }
}

//==============================================================================
// With a mono input, width off keeps both channels identical; width on moves them apart, except
// where the sweep has no depth (Chorus and Phaser with "Mod" at 0 stand still).
TEST (ModulationEffects, WidthWithMonoInput)
{
    struct Case
    {
        const char* name;
        std::function<std::pair<Signal, Signal> (bool width)> run;
        bool differsWithWidth;
    };

    auto runWith = [] (auto& rig, int widthIndex, bool width)
    {
        rig.set (widthIndex, width ? 1.0f : 0.0f).settle();
        return rig.runMono (rig.sine (0.5, 330.0, 0.5f));
    };

    const Case cases[] = {
        { "chorus",  [&] (bool w) { Rig<VelkChorusProcessor> r;   r.set (1, 1.0f).set (0, 1.0f);  return runWith (r, 5, w); }, true },
        { "flanger", [&] (bool w) { Rig<VelkFlangerProcessor> r;  r.set (1, 1.0f).set (0, 1.0f);  return runWith (r, 5, w); }, true },
        { "phaser",  [&] (bool w) { Rig<VelkPhaserProcessor> r;   r.set (1, 1.0f).set (0, 1.0f);  return runWith (r, 5, w); }, true },
        { "comb",    [&] (bool w) { Rig<VelkCombProcessor> r;     r.set (1, 1.0f).set (0, 1.0f);  return runWith (r, 5, w); }, true },
        { "tremolo", [&] (bool w) { Rig<VelkTremoloPanProcessor> r; r.set (4, 1.0f).set (0, 1.0f); return runWith (r, 5, w); }, true },
        { "ringmod", [&] (bool w) { Rig<VelkRingModProcessor> r;  r.set (3, 1.0f);                return runWith (r, 5, w); }, true },
        { "chorus, Mod 0", [&] (bool w) { Rig<VelkChorusProcessor> r; r.set (1, 0.0f).set (0, 1.0f); return runWith (r, 5, w); }, false },
        { "phaser, Mod 0", [&] (bool w) { Rig<VelkPhaserProcessor> r; r.set (1, 0.0f).set (0, 1.0f); return runWith (r, 5, w); }, false },
    };

    for (const auto& c : cases)
    {
        const auto off = c.run (false);
        EXPECT_EQ (maxDifference (off.first, off.second), 0.0f) << c.name << ", width off";

        const auto on = c.run (true);
        if (c.differsWithWidth)
            EXPECT_GT (maxDifference (on.first, on.second), 0.05f) << c.name << ", width on";
        else
            EXPECT_EQ (maxDifference (on.first, on.second), 0.0f) << c.name << ", width on";
    }
}

//==============================================================================
TEST (Chorus, FixedDelayEchoWithoutModulation)
{
    // Mod 0: a fixed 7 ms delay whatever the rate; FB 0 (0.1) leaves a second echo a tenth as loud.
    for (double rate : { 44100.0, 96000.0 })
    {
        Rig<VelkChorusProcessor> rig (rate);
        rig.set (1, 0.0f).set (2, 0.0f).set (4, 1.0f).settle();

        const size_t at = 1000;
        auto x = rig.dc (0.1, 0.0f);
        x[at] = 1.0f;
        const auto y = rig.runMono (x).first;

        const auto delay = (size_t) (0.007 * rate);
        float before = 0.0f;
        for (size_t i = 0; i < at + delay - 8; ++i)
            before = std::max (before, std::abs (y[i]));

        double sum = 0.0, moment = 0.0;
        float firstPeak = 0.0f, secondPeak = 0.0f;
        for (size_t i = at + delay - 8; i < at + delay + 30; ++i)
        {
            sum += y[i];
            moment += (double) (i - at) * y[i];
            firstPeak = std::max (firstPeak, std::abs (y[i]));
        }
        for (size_t i = at + 2 * delay - 8; i < at + 2 * delay + 30; ++i)
            secondPeak = std::max (secondPeak, std::abs (y[i]));

        EXPECT_LT (before, 1e-9f) << rate;
        EXPECT_NEAR (sum, 1.3, 1e-3) << rate; // the wet factor; low-pass and interpolation pass DC whole
        EXPECT_GE (moment / sum, 0.007 * rate) << rate;
        EXPECT_LE (moment / sum, 0.007 * rate + 2.0) << rate; // plus the input low-pass's short lag
        EXPECT_NEAR (secondPeak / firstPeak, 0.1f, 0.02f) << rate;
    }
}

//==============================================================================
// The swept reads move through the ring and across its seam many times; a read that took the
// wrong cell there would put a step of about 0.01 into a slow sine, a second difference of 0.1.
TEST (SweptDelays, NoClickWhereTheSweptReadCrossesTheSeam)
{
    struct Case
    {
        const char* name;
        std::function<Signal (const Signal&)> run;
    };

    Rig<VelkChorusProcessor> chorus;
    Rig<VelkFlangerProcessor> flanger;
    Rig<VelkCombProcessor> comb;
    chorus.set (1, 1.0f).set (2, 0.0f).set (4, 1.0f).set (0, 0.0f).settle();
    flanger.set (1, 1.0f).set (2, 0.0f).set (4, 1.0f).set (0, 0.0f).settle();
    comb.set (1, 1.0f).set (2, 1.0f).set (3, 0.0f).set (4, 1.0f).set (0, 0.0f).settle();

    const Case cases[] = {
        { "chorus",  [&] (const Signal& x) { return chorus.runMono (x).first; } },
        { "flanger", [&] (const Signal& x) { return flanger.runMono (x).first; } },
        { "comb",    [&] (const Signal& x) { return comb.runMono (x).first; } },
    };

    const auto x = chorus.sine (2.0, 100.0, 0.5f); // 20 passes of the chorus's ring
    const float inputCurvature = maxSecondDifference (x, 2);

    for (const auto& c : cases)
    {
        const auto y = c.run (x);
        EXPECT_GT (maxAbs (y, 4000), 0.3f) << c.name;
        EXPECT_LT (maxSecondDifference (y, 4000), 0.002f) << c.name << " (input " << inputCurvature << ")";
    }
}

//==============================================================================
// FB at 1 (0.97 and 0.995) with inputs peaking at 2: the soft saturation keeps the fed-back part
// below 0.95, so the output stays within a few times the input (about 5.5 at worst); the same
// loops without it resonate to 20 and far beyond. The tail then dies away.
TEST (PhaserAndComb, MaximumFeedbackStaysBoundedAndDecays)
{
    struct Case
    {
        const char* name;
        std::function<std::pair<Signal, Signal> (const Signal&)> run;
        float bound;
    };

    Rig<VelkPhaserProcessor> phaser;
    Rig<VelkCombProcessor> comb;
    phaser.set (2, 1.0f).set (1, 1.0f).set (0, 0.5f).set (3, 0.0f).set (4, 1.0f).settle();
    comb.set (3, 1.0f).set (1, 1.0f).set (0, 0.5f).set (2, 0.0f).set (4, 1.0f).settle();

    const Case cases[] = {
        { "phaser", [&] (const Signal& x) { return phaser.runMono (x); }, 8.0f },
        { "comb",   [&] (const Signal& x) { return comb.runMono (x); },   8.0f },
    };

    juce::Random random (7);
    Signal loud ((size_t) (2.0 * phaser.rate));
    for (auto& s : loud)
        s = 2.0f * (2.0f * random.nextFloat() - 1.0f);

    for (const auto& c : cases)
    {
        for (const auto& input : { loud, phaser.sine (2.0, 150.0, 2.0f), phaser.dc (1.0, 2.0f) })
        {
            const auto y = c.run (input);
            EXPECT_LT (std::max (maxAbs (y.first), maxAbs (y.second)), c.bound) << c.name;
        }

        const auto tail = c.run (phaser.dc (6.0, 0.0f));
        EXPECT_LT (maxAbs (tail.first, tail.first.size() - 4800), 1e-3f) << c.name << " keeps ringing";
    }
}

//==============================================================================
TEST (TremoloPan, ChannelSumsAndShape)
{
    // Sine pull at full wet, 0 dB: with width the two channels' levels add up to 1.3 (2 - depth)
    // at every sample; without, both swing together between 1.3 (1 - depth) and 1.3.
    for (float mod : { 0.0f, 1.0f })
    {
        const float depth = velk::modlaw::tremoloDepth (mod);

        Rig<VelkTremoloPanProcessor> pan;
        pan.set (1, mod).set (0, 1.0f).set (5, 1.0f).settle();
        const auto p = pan.runMono (pan.dc (1.0));

        float worst = 0.0f;
        for (size_t i = 0; i < p.first.size(); ++i)
            worst = std::max (worst, std::abs (p.first[i] + p.second[i] - 1.3f * (2.0f - depth)));
        EXPECT_LT (worst, 1e-5f) << "Mod " << mod;

        Rig<VelkTremoloPanProcessor> trem;
        trem.set (1, mod).set (0, 1.0f).settle();
        const auto t = trem.runMono (trem.dc (1.0));
        const auto [low, high] = std::minmax_element (t.first.begin(), t.first.end());
        EXPECT_NEAR (*low, 1.3f * (1.0f - depth), 1e-4f) << "Mod " << mod;
        EXPECT_NEAR (*high, 1.3f, 1e-4f) << "Mod " << mod;
        EXPECT_EQ (maxDifference (t.first, t.second), 0.0f);
    }

    // Sin/Squ at 1 (shape 4): the level sits at its floor for two thirds of the cycle.
    Rig<VelkTremoloPanProcessor> square;
    square.set (1, 1.0f).set (2, 1.0f).set (0, 1.0f).settle();
    const auto s = square.runMono (square.dc (2.0)).first;
    const auto atFloor = std::count_if (s.begin(), s.end(), [] (float v) { return v < 1e-6f; });
    EXPECT_NEAR ((double) atFloor / (double) s.size(), 2.0 / 3.0, 0.01);

    // D/W 0: the input passes.
    Rig<VelkTremoloPanProcessor> dry;
    dry.set (4, 0.0f).set (0, 1.0f).settle();
    const auto x = dry.sine (0.5, 440.0, 0.8f);
    EXPECT_LT (maxDifference (dry.runMono (x).first, x, 512), 1e-6f);
}

//==============================================================================
TEST (RandomPan, EqualPowerPositionsWithinRangeGlidingOverBlocksWithoutSteps)
{
    const float centreLow = approxSqrt (0.45f), centreHigh = approxSqrt (0.55f);

    for (int block : { 512, 64 })
    {
        for (float rangeKnob : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (juce::String ("block ") + juce::String (block) + ", Range " + juce::String (rangeKnob));

            // Rate 0 (0.1 Hz): the first position is drawn after 10 s and held until 20 s.
            // The draw is random: one that lands so near the centre that the glide's steps
            // fall below a float's resolution near 0.7 cannot show where the glide starts and
            // ends, so such a draw is run again (a few per cent of draws at Range 0).
            const auto runOnce = [&]
            {
                Rig<VelkRndPannerProcessor> rig (48000.0, block);
                rig.set (0, 0.0f).set (1, rangeKnob).set (3, 0.0f).set (4, 1.0f).settle();
                return rig.runMono (rig.dc (12.0));
            };

            const double rate = 48000.0;
            const auto swing = [&] (const auto& o) { return std::abs (o.first.back() - o.first[(size_t) (5.0 * rate)]); };

            auto out = runOnce();
            for (int redraw = 0; redraw < 20 && swing (out) < 1e-3f; ++redraw)
                out = runOnce();

            ASSERT_GE (swing (out), 1e-3f);
            const auto& l = out.first;
            const auto& r = out.second;

            // Centred until the first draw.
            EXPECT_NEAR (l[(size_t) (5.0 * rate)], 0.707f, 1e-6f);
            EXPECT_NEAR (r[(size_t) (5.0 * rate)], 0.707f, 1e-6f);

            // After the draw and its glide: an equal-power pair (approxSqrt's own error aside).
            const float gl = l.back(), gr = r.back();
            EXPECT_GE (gl * gl + gr * gr, 0.999f);
            EXPECT_LE (gl * gl + gr * gr, 1.126f);

            if (rangeKnob == 0.0f)
            {
                EXPECT_TRUE (gl >= centreLow - 1e-6f && gl <= centreHigh + 1e-6f) << gl;
                EXPECT_TRUE (gr >= centreLow - 1e-6f && gr <= centreHigh + 1e-6f) << gr;
            }

            // The levels glide over floor(rate x 0.0004) blocks, sample by sample within each:
            // no step beyond the whole swing spread over the glide's samples (plus rounding).
            // Levels stepped per block, or jumping, would show steps of 1/19 and more.
            const int glideBlocks = LinearRamp::lengthFor ((float) rate, RndPannerCore::glideK);
            const float largestStep = 1.0f / (float) (glideBlocks * block) + 1e-5f;
            float steepest = 0.0f;
            for (size_t i = 1; i < l.size(); ++i)
                steepest = std::max ({ steepest, std::abs (l[i] - l[i - 1]), std::abs (r[i] - r[i - 1]) });
            EXPECT_LE (steepest, largestStep);

            // The glide lasts the same number of blocks at every block size (a fixed 0.2 s made
            // fast panning at 64-sample blocks 40 % as wide): the levels move from the draw
            // block's second sample to the first sample after the glide's last block.
            size_t first = 0, last = 0;
            for (size_t i = 1; i < l.size(); ++i)
            {
                if (l[i] != l[i - 1])
                {
                    first = first == 0 ? i : first;
                    last = i;
                }
            }
            EXPECT_EQ (last - first + 1, (size_t) (glideBlocks * block));
            EXPECT_EQ (first % (size_t) block, 1u);
        }
    }

    // D/W 0 passes the input, up to the tiny wet remainder approxSqrt (0).
    Rig<VelkRndPannerProcessor> dry;
    dry.set (4, 0.0f).settle();
    const auto x = dry.sine (0.2, 440.0, 0.8f);
    EXPECT_LT (maxDifference (dry.runMono (x).first, x, 512), 1e-6f);
}

TEST (RandomPan, NoRateHoldsTheAudioThread)
{
    // Counting draws down one by one would never end for a huge rate: the fraction is kept.
    Rig<VelkRndPannerProcessor> rig;
    for (float hz : { 1e30f, std::numeric_limits<float>::infinity(), 20.0f })
    {
        rig.fx.getCore()->setRateHz (hz);
        const auto out = rig.runMono (rig.dc (0.05, 0.5f));
        EXPECT_TRUE (std::isfinite (out.first.back()));
        EXPECT_GE (rig.fx.getCore()->getCounter(), 0.0f);
        EXPECT_LT (rig.fx.getCore()->getCounter(), 1.0f);
    }
}

//==============================================================================
TEST (RingMod, ModulationDepthShapeAndInvertedCarrier)
{
    // D/W 1, 100 Hz: x (1 + sin) x 1.4 runs from silence to 2.8 times the input.
    Rig<VelkRingModProcessor> sine;
    sine.set (3, 1.0f).set (0, 0.5f).settle();
    const auto s = sine.runMono (sine.dc (0.5)).first;
    const auto [low, high] = std::minmax_element (s.begin() + 512, s.end());
    EXPECT_NEAR (*low, 0.0f, 1e-4f);
    EXPECT_NEAR (*high, 2.8f, 1e-4f);

    // Sin/Squ 1 (drive 2.3): the carrier sits at +-1 wherever |sin| x 2.3 > 1, so the output is
    // gated between silence and 2.8 for 1 - (2/pi) asin(1/2.3) = 71 % of the time, half each.
    Rig<VelkRingModProcessor> square;
    square.set (3, 1.0f).set (0, 0.5f).set (1, 1.0f).settle();
    const auto out = square.runMono (square.dc (1.0)).first;
    const Signal q (out.begin() + 512, out.end());
    const auto n = (double) q.size();
    const double expected = 0.5 * (1.0 - 2.0 / juce::MathConstants<double>::pi * std::asin (1.0 / 2.3));
    EXPECT_NEAR ((double) std::count_if (q.begin(), q.end(), [] (float v) { return v == 2.8f; }) / n, expected, 0.01);
    EXPECT_NEAR ((double) std::count_if (q.begin(), q.end(), [] (float v) { return std::abs (v) < 1e-6f; }) / n, expected, 0.01);

    // Width: the right carrier is the inverted left one, so the channels add up to 2 x 1.4.
    for (float shape : { 0.0f, 1.0f })
    {
        Rig<VelkRingModProcessor> wide;
        wide.set (3, 1.0f).set (0, 0.8f).set (1, shape).set (5, 1.0f).settle();
        const auto w = wide.runMono (wide.dc (0.5));
        float worst = 0.0f;
        for (size_t i = 512; i < w.first.size(); ++i)
            worst = std::max (worst, std::abs (w.first[i] + w.second[i] - 2.8f));
        EXPECT_LT (worst, 1e-5f) << "Sin/Squ " << shape;
    }
}

//==============================================================================
// Leaving the effect empties its line; a second prepareToPlay at the same rate keeps it. The
// window is shorter than any of the three's shortest delay (Comb at its 30 ms "Delay": 3 ms).
TEST (SweptDelays, ResetEmptiesTheLineAndTheSameRateKeepsIt)
{
    auto tailAfter = [] (auto& rig, bool resetIt)
    {
        rig.runMono (rig.sine (0.2, 300.0, 0.8f));

        if (resetIt)
            rig.fx.reset();
        else
            rig.fx.prepareToPlay (rig.rate, rig.blockSize);

        return maxAbs (rig.runMono (rig.dc (0.002, 0.0f)).first);
    };

    for (bool resetIt : { false, true })
    {
        Rig<VelkChorusProcessor> chorus;
        Rig<VelkFlangerProcessor> flanger;
        Rig<VelkCombProcessor> comb;
        chorus.set (4, 1.0f);
        flanger.set (4, 1.0f);
        comb.set (4, 1.0f).set (2, 1.0f).settle(); // a new comb glides its delay time up from 0

        const float tails[] = { tailAfter (chorus, resetIt), tailAfter (flanger, resetIt), tailAfter (comb, resetIt) };

        for (float tail : tails)
        {
            if (resetIt)
                EXPECT_LT (tail, 1e-6f);
            else
                EXPECT_GT (tail, 0.01f);
        }
    }
}
