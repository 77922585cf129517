// EnvDelay, PingPong, Reverse delay and M-Tap delay, driven as the slot drives them.

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>
#include "effects/VelkEnvDelayProcessor.h"
#include "effects/VelkPingPongDelayProcessor.h"
#include "effects/VelkReverseDelayProcessor.h"
#include "effects/VelkMTapDelayProcessor.h"
#include "effects/DelayTime.h"
#include "engine/DspMath.h"
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "EffectRig.h"

namespace
{
    using Signal = std::vector<float>;

    using velkfx::FakePlayHead;

    // Control indexes of each effect.
    namespace env { enum { time, amount, feedback, pan, level, sync, shortens }; }
    namespace pp  { enum { time, offset, feedback, centre, level, sync, bandPass = 8 }; }
    namespace rev { enum { time, feedback, damping, offset, level, sync }; }
    namespace mt  { enum { time, mode, feedback, damping, level, sync, panMode = 8 }; }

    // An effect driven in blocks of 512, as a slot drives it.
    template <typename Fx>
    using Rig = velkfx::EffectRig<Fx>;

    size_t firstAbove (const Signal& v, size_t from, float threshold)
    {
        while (from < v.size() && std::abs (v[from]) <= threshold)
            ++from;
        return from;
    }

    // The smoothed times stall a little short of the nominal time in float: allow an echo to
    // come early by 0.05 % (at least 2 samples), never late beyond the interpolation's sample.
    // The slow one-pole time smoothing of the M-Tap and Reverse delays stalls up to 0.15 % short.
    constexpr double fastGlide = 5e-4, slowGlide = 2e-3;

    // searchFrom: where to start looking, for an echo after earlier ones.
    void expectEchoAt (const Signal& out, size_t impulseAt, double nominalSamples, double earlyFraction = fastGlide,
                       size_t searchFrom = 0)
    {
        const size_t first = firstAbove (out, std::max (searchFrom, impulseAt + 1), 1e-4f);
        ASSERT_LT (first, out.size()) << "no echo";
        const double position = (double) (first - impulseAt);
        const double early = std::max (2.0, nominalSamples * earlyFraction);
        EXPECT_LE (position, nominalSamples + 1.0);
        EXPECT_GE (position, nominalSamples - early);
    }

    double sum (const Signal& v, double from, double to)
    {
        double s = 0.0;
        for (size_t i = (size_t) std::max (0.0, from); i < (size_t) to && i < v.size(); ++i)
            s += v[i];
        return s;
    }

    // Square root of the energy: an allpass-interpolated impulse keeps its energy.
    double energyRoot (const Signal& v, double from, double to)
    {
        double e = 0.0;
        for (size_t i = (size_t) std::max (0.0, from); i < (size_t) to && i < v.size(); ++i)
            e += (double) v[i] * v[i];
        return std::sqrt (e);
    }

    float peak (const Signal& v, double from, double to)
    {
        float m = 0.0f;
        for (size_t i = (size_t) std::max (0.0, from); i < (size_t) to && i < v.size(); ++i)
            m = std::max (m, std::abs (v[i]));
        return m;
    }

    bool allFinite (const Signal& v)
    {
        for (float x : v)
            if (! std::isfinite (x))
                return false;
        return true;
    }

    // Free Time knob value for a time in seconds (30 ms .. 1 s).
    float freeTimeKnob (float seconds) { return 1.0f + std::log (seconds) / 3.5065579f; }
}

//==============================================================================
TEST (EnvDelay, WithoutAnEnvelopeAmountTheEchoComesAtTheBaseTime)
{
    struct Case { double rate; float time; bool sync; double bpm; float level, pan; double seconds; };
    const Case cases[] = {
        { 44100.0, 0.5f, false, 0.0,  1.0f, 0.5f, velk::freeDelaySeconds (0.5f) },
        { 48000.0, 0.5f, true,  0.0,  0.5f, 0.2f, 0.25 }, // no play head: 120 BPM, eighth note
        { 44100.0, 1.0f, true,  60.0, 1.0f, 0.5f, 0.99 }, // half note at 60 BPM is 2 s: limited to 0.99 s
        { 44100.0, 1.0f, true,  40.0, 1.0f, 0.5f, 0.99 }, // the slowest row at a slow tempo
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, knob " << c.time << (c.sync ? " synced" : " free"));
        Rig<VelkEnvDelayProcessor> rig (c.rate);
        FakePlayHead head;
        if (c.bpm > 0.0)
        {
            head.bpm = c.bpm;
            rig.fx.setPlayHead (&head);
        }

        rig.set (env::time, c.time);
        rig.set (env::sync, c.sync ? 1.0f : 0.0f);
        rig.set (env::amount, 0.0f);
        rig.set (env::feedback, 0.0f);
        rig.set (env::level, c.level);
        rig.set (env::pan, c.pan);
        rig.settle (2.5);

        const size_t at = 100;
        const auto in = rig.impulse (c.seconds * 1.5 + 0.1, at);
        const auto [outL, outR] = rig.run (in, in);

        const double nominal = c.seconds * c.rate;
        expectEchoAt (outL, at, nominal);
        expectEchoAt (outR, at, nominal);

        const double end = (double) at + nominal * 1.4;
        EXPECT_NEAR (sum (outL, at + 1, end), 1.2 * c.level * approxSqrt (1.0f - c.pan), 2e-3);
        EXPECT_NEAR (sum (outR, at + 1, end), 1.2 * c.level * approxSqrt (c.pan), 2e-3);
    }
}

TEST (EnvDelay, TheLouderChannelMovesTheTimeOfBoth)
{
    Rig<VelkEnvDelayProcessor> rig (44100.0);
    rig.set (env::time, freeTimeKnob (0.5f));
    rig.set (env::amount, 1.0f);
    rig.settle (1.0);

    auto* left = rig.fx.getCore (0);
    auto* right = rig.fx.getCore (1);
    const float base = left->getBaseTimeTarget();
    ASSERT_NEAR (base, 0.5f, 1e-4f);
    const float amount = left->getEnvelopeAmount();
    EXPECT_NEAR (amount, 1.0f, 1e-5f);

    // 64-sample periods: a whole number of them in each block, RMS exactly amplitude / sqrt 2.
    const double hz = 44100.0 / 64.0;
    const double seconds = 86 * 512 / 44100.0; // whole blocks
    const auto quiet = rig.sine (seconds, hz, 0.2f);
    const auto loud = rig.sine (seconds, hz, 1.0f);
    const auto none = rig.silence (seconds);

    rig.run (quiet, none); // the level of the left channel alone
    const float expected = base + amount * 0.2f / std::sqrt (2.0f);
    EXPECT_NEAR (left->getTimeTarget(), expected, 1e-4f);
    EXPECT_EQ (right->getTimeTarget(), left->getTimeTarget());
    EXPECT_NEAR (left->getSmoothedTime(), expected, 1e-3f);

    rig.run (none, loud); // 0.5 + 0.707 s: limited to 0.99 s
    EXPECT_EQ (left->getTimeTarget(), 0.99f);
    EXPECT_EQ (right->getTimeTarget(), 0.99f);

    rig.set (env::shortens, 1.0f); // 0.5 - 0.707 s: limited to 0.03 s
    rig.run (loud, loud);
    EXPECT_EQ (left->getTimeTarget(), 0.03f);
    EXPECT_NEAR (right->getSmoothedTime(), 0.03f, 1e-3f);

    rig.set (env::amount, 0.0f);
    rig.run (loud, loud);
    EXPECT_EQ (left->getTimeTarget(), base);

    // Silence: the base time.
    rig.set (env::amount, 1.0f);
    rig.run (none, none);
    EXPECT_EQ (left->getTimeTarget(), base);

    // After a reset the envelope has no amount until its knob is sent again.
    rig.fx.reset();
    EXPECT_EQ (left->getEnvelopeAmount(), 0.0f);
    rig.run (loud, loud);
    EXPECT_NEAR (left->getTimeTarget(), velk::freeDelaySeconds (0.5f), 1e-6f);
}

TEST (EnvDelay, NonFiniteOrHugeInputNeverReachesTheReadPosition)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    // everySample: the whole block holds the value; overflows: its echo is beyond float itself.
    struct Case { const char* name; float value; bool everySample, overflows; };
    const Case cases[] = {
        { "NaN", nan, false, false },
        { "+Inf", inf, false, false },
        { "-Inf", -inf, false, false },
        { "1e18 (a finite level far beyond the limit)", 1e18f, true, false },
        { "1e30 (squares beyond float)", 1e30f, true, false },
        { "3e38 (sums beyond float)", 3e38f, true, true },
    };

    // An amount of 0 is where an infinite level would make a NaN time.
    for (const auto& c : cases)
    for (float amountKnob : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (testing::Message() << c.name << ", amount knob " << amountKnob);
        Rig<VelkEnvDelayProcessor> rig (44100.0);
        rig.set (env::time, 0.5f);
        rig.set (env::amount, amountKnob);
        rig.set (env::feedback, 0.0f);
        rig.set (env::level, 1.0f);
        rig.set (env::pan, 0.5f);
        rig.settle (1.0);

        auto bad = rig.silence (512.0 / 44100.0);
        if (c.everySample)
            std::fill (bad.begin(), bad.end(), c.value);
        else
            bad[17] = c.value;

        rig.run (bad, bad);

        for (int ch = 0; ch < 2; ++ch)
        {
            auto* core = rig.fx.getCore (ch);
            EXPECT_GE (core->getTimeTarget(), 0.03f);
            EXPECT_LE (core->getTimeTarget(), 0.99f);
            EXPECT_TRUE (std::isfinite (core->getSmoothedTime()));
        }

        // The huge repeats die away with the feedback (0.01 per round) and the delay works on.
        if (c.overflows)
            rig.settle (0.5);

        const auto rest = rig.silence (5.0);
        const auto [restL, restR] = rig.run (rest, rest);
        EXPECT_TRUE (allFinite (restL) && allFinite (restR));

        rig.set (env::amount, 0.0f);
        const size_t at = 10;
        const auto in = rig.impulse (0.5, at);
        const auto [outL, outR] = rig.run (in, in);
        EXPECT_TRUE (allFinite (outL) && allFinite (outR));
        // The time glides back from wherever the bad block sent it (from above: two-sided).
        const double nominal = velk::freeDelaySeconds (0.5f) * 44100.0;
        EXPECT_NEAR ((double) (firstAbove (outL, at + 1, 1e-4f) - at), nominal, 3.0);
        EXPECT_NEAR (sum (outL, at + 1, (double) at + nominal * 1.4), 1.2 * 0.75, 2e-3);
    }
}

//==============================================================================
TEST (PingPongDelay, AClickOnTheLeftBouncesBetweenTheChannels)
{
    Rig<VelkPingPongDelayProcessor> rig (44100.0);
    rig.set (pp::time, 0.5f);
    rig.set (pp::offset, 0.5f);
    rig.set (pp::feedback, 1.0f);
    rig.set (pp::level, 1.0f);
    rig.settle (2.5);

    const double left = velk::freeDelaySeconds (0.5f) * 44100.0;
    const double right = left * (0.5f * 1.89f + 0.1f);
    const double feedback = velk::delayFeedbackGain (1.0f);

    const size_t at = 100;
    const auto [outL, outR] = rig.run (rig.impulse (1.0, at), rig.silence (1.0));

    // left after the left time, right after both times, left again after one more left time
    expectEchoAt (outL, at, left);
    expectEchoAt (outR, at, left + right);
    expectEchoAt (outL, at, 2.0 * left + right, fastGlide, at + (size_t) (left * 1.4));

    // Each bounce passes the feedback gain once more.
    const double w = 0.3 * left;
    const double a = (double) at;
    EXPECT_NEAR (energyRoot (outL, a + left - 50, a + left + w), 1.2, 0.012);
    EXPECT_NEAR (energyRoot (outR, a + left + right - 50, a + left + right + w), 1.2 * feedback, 0.012);
    EXPECT_NEAR (energyRoot (outL, a + 2 * left + right - 50, a + 2 * left + right + w), 1.2 * feedback * feedback, 0.012);
}

TEST (PingPongDelay, OffsetTimesDipsAndTheSlowestSyncedTimes)
{
    {
        Rig<VelkPingPongDelayProcessor> rig (44100.0);
        auto* core = rig.fx.getCore();
        for (auto [knob, factor] : { std::pair { 0.0f, 0.1f }, { 0.5f, 1.045f }, { 1.0f, 1.99f } })
        {
            rig.set (pp::offset, knob);
            EXPECT_FLOAT_EQ (core->getOffsetTarget(), factor);
        }

        rig.settle (0.5);
        EXPECT_EQ (core->getFeedbackDipTarget(), 1.0f);
        rig.set (pp::offset, 0.3f);
        EXPECT_EQ (core->getFeedbackDipTarget(), 0.7f);
        rig.settle (0.5);
        rig.set (pp::time, 0.3f);
        EXPECT_EQ (core->getFeedbackDipTarget(), 0.77f);
    }

    // 30 BPM, half note, knob 2 at 1: 4 s on the left, 7.96 s on the right, inside the 9 s lines.
    Rig<VelkPingPongDelayProcessor> rig (44100.0);
    FakePlayHead head;
    head.bpm = 30.0;
    rig.fx.setPlayHead (&head);
    rig.set (pp::sync, 1.0f);
    rig.set (pp::time, 1.0f);
    rig.set (pp::offset, 1.0f);
    rig.set (pp::feedback, 1.0f);
    rig.set (pp::level, 1.0f);
    rig.settle (3.0);
    EXPECT_EQ (rig.fx.getCore()->getTimeTarget(), 4.0f);

    const size_t at = 100;
    const auto [outL, outR] = rig.run (rig.impulse (12.5, at), rig.silence (12.5));
    expectEchoAt (outL, at, 4.0 * 44100.0);
    expectEchoAt (outR, at, (4.0 + 4.0 * 1.99) * 44100.0);
}

TEST (PingPongDelay, TheBandPassColoursTheRepeatsOnlyWhileOn)
{
    const float centre = std::exp (0.5f * 2.8134103f + 5.7037826f); // knob 4 at 0.5: 1224.7 Hz

    // Gain of the repeats (output minus input) for a steady sine.
    auto wetGain = [] (bool bandPass, double hz)
    {
        Rig<VelkPingPongDelayProcessor> rig (44100.0);
        rig.set (pp::time, 0.0f);
        rig.set (pp::feedback, 0.0f);
        rig.set (pp::level, 1.0f);
        rig.set (pp::centre, 0.5f);
        rig.set (pp::bandPass, bandPass ? 1.0f : 0.0f);
        rig.settle (0.5);

        const auto in = rig.sine (0.6, hz, 0.1f);
        const auto out = rig.run (in, in).first;
        Signal wet (out.size());
        for (size_t i = 0; i < out.size(); ++i)
            wet[i] = out[i] - in[i];

        const double from = 0.4 * 44100.0, to = (double) in.size();
        return energyRoot (wet, from, to) / energyRoot (in, from, to);
    };

    // Off: the repeats carry 1.2 x level at any frequency (feedback 0.01 adds a little).
    EXPECT_NEAR (wetGain (false, centre), 1.2, 0.03);
    EXPECT_NEAR (wetGain (false, 150.0), 1.2, 0.03);

    // On: the resonance (Q about 3.51) lifts the centre and cuts far below it.
    EXPECT_NEAR (wetGain (true, centre), 1.2 / 0.28488168, 0.1);
    EXPECT_LT (wetGain (true, 150.0), 0.2);

    // Switched off, the filter states are cleared; the centre follows its knob within limits.
    Rig<VelkPingPongDelayProcessor> rig (44100.0);
    rig.set (pp::bandPass, 1.0f);
    rig.set (pp::centre, 0.0f);
    const auto noise = rig.sine (0.5, 440.0, 0.5f);
    rig.run (noise, noise);
    EXPECT_NEAR (rig.fx.getCore()->getBandPass (0).centre, 300.0f, 0.1f);
    EXPECT_NEAR (rig.fx.getCore()->getBandPass (1).centre, 300.0f, 0.1f);
    rig.set (pp::bandPass, 0.0f);
    rig.run (noise, noise);
    EXPECT_EQ (rig.fx.getCore()->getBandPass (0).s1, 0.0f);
    EXPECT_EQ (rig.fx.getCore()->getBandPass (1).s2, 0.0f);

    Rig<VelkPingPongDelayProcessor> slow (8000.0);
    slow.set (pp::centre, 1.0f); // 5000 Hz, above half the rate
    slow.settle (1.0);
    EXPECT_EQ (slow.fx.getCore()->getBandPass (0).centre, 4000.0f);
}

//==============================================================================
TEST (ReverseDelay, TheLongestSegmentsPlayBackwardsInsideTheBuffer)
{
    struct Case { const char* name; double rate; bool sync; float timeKnob; };
    const Case cases[] = {
        { "synced half note at 40 BPM (3 s, clipped to 1.5 s)", 44100.0, true, 1.0f },
        { "synced at 96 kHz", 96000.0, true, 1.0f },
        { "free 1 s, the right channel 1.1 s", 44100.0, false, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig<VelkReverseDelayProcessor> rig (c.rate);
        FakePlayHead head;
        head.bpm = 40.0;
        rig.fx.setPlayHead (&head);
        rig.set (rev::sync, c.sync ? 1.0f : 0.0f);
        rig.set (rev::time, c.timeKnob);
        rig.set (rev::offset, 1.0f);
        rig.set (rev::feedback, 0.0f);
        rig.set (rev::level, 1.0f);
        rig.settle (8.0); // the time glides slowly; the silence also arms a new segment

        Signal in[2];
        int n[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& core = *rig.fx.getCore (ch);
            n[ch] = core.getSegmentLength();
            ASSERT_LT (n[ch], core.getReverseCapacity());

            // Marks the segment start (and is heard at its very end, where the window is 0),
            // then two clicks, the later one played back first.
            in[ch] = rig.silence (2.3 * n[ch] / c.rate);
            in[ch][0] = 0.01f;
            in[ch][(size_t) n[ch] / 4] = 1.0f;
            in[ch][(size_t) n[ch] / 3] = 1.0f;
        }

        if (c.sync)
        {
            EXPECT_EQ (n[0], (int) (1.5f * (float) c.rate));
            EXPECT_EQ (n[1], n[0]);
        }
        else
        {
            // The slow float glide of the time stalls a little short of it.
            EXPECT_LE (n[0], 44100);
            EXPECT_GE (n[0], 44100 * 0.995);
            EXPECT_LE (n[1], 48510);
            EXPECT_GE (n[1], 48510 * 0.995);
        }

        const auto [outL, outR] = rig.run (in[0], in[1]);
        const Signal* out[2] = { &outL, &outR };

        for (int ch = 0; ch < 2; ++ch)
        {
            SCOPED_TRACE (ch == 0 ? "left" : "right");
            Signal y (out[ch]->size()); // the delayed signal alone
            for (size_t i = 0; i < y.size(); ++i)
                y[i] = (*out[ch])[i] - in[ch][i];
            const double N = n[ch];
            EXPECT_TRUE (allFinite (y));

            // A click at a in the segment is read backwards at N - a, then delayed by N.
            for (double a : { (double) (n[ch] / 4), (double) (n[ch] / 3) })
            {
                const double p = (N - a) / N * 2047.0;
                const double window = std::abs (std::sin (p * juce::MathConstants<double>::pi / 1023.0));
                EXPECT_NEAR (energyRoot (y, 2 * N - a - 3, 2 * N - a + 200), 1.3 * 0.707 * window, 0.02);
                EXPECT_LT (peak (y, N + a - 20, N + a + 20), 1e-3f); // not where a plain delay puts it
            }

            EXPECT_LT (peak (y, 1, 1.6 * N), 1e-3f); // nothing before the later click comes back
        }
    }
}

TEST (ReverseDelay, ControlLawsAndReset)
{
    VelkReverseDelayProcessor fx;
    fx.initialise();
    fx.prepareToPlay (44100.0, 512);
    auto& left = *fx.getCore (0);
    auto& right = *fx.getCore (1);

    EXPECT_NEAR (left.getTimeTarget(), 0.2236f, 1e-4f);
    fx.setParameter (rev::time, 0.0f);
    EXPECT_FLOAT_EQ (left.getTimeTarget(), 0.05f);
    fx.setParameter (rev::feedback, 1.0f);
    EXPECT_FLOAT_EQ (right.getFeedbackTarget(), 0.97f);
    fx.setParameter (rev::feedback, 0.5f);
    EXPECT_FLOAT_EQ (left.getFeedbackTarget(), 0.485f);

    // The offset belongs to the right channel only.
    fx.setParameter (rev::offset, 1.0f);
    EXPECT_FLOAT_EQ (right.getOffsetTarget(), 1.1f);
    EXPECT_EQ (left.getOffsetTarget(), 1.0f);
    fx.setParameter (rev::offset, 0.0f);
    EXPECT_EQ (right.getOffsetTarget(), 1.0f);

    fx.setParameter (rev::damping, 0.0001f);
    EXPECT_TRUE (left.isDampingOn());
    EXPECT_EQ (left.getPanTarget(), 0.707f);

    fx.reset();
    EXPECT_FALSE (right.isDampingOn());
    EXPECT_EQ (right.getPanTarget(), 0.75f);
    EXPECT_NEAR (right.getTimeTarget(), 0.2236f, 1e-4f);
    EXPECT_EQ (right.getFeedbackDipTarget(), 0.83f);
}

//==============================================================================
TEST (MTapDelay, TapPatternsAndPanPositions)
{
    const float h = std::sqrt (0.5f);
    struct Case { float modeKnob; bool pan; std::array<float, 4> left, right; };
    const Case cases[] = {
        { 0.0f,            false, { 1, 0, 0, 0 }, { 1, 0, 0, 0 } },
        { 0.5f,            false, { 0, 0, 1, 1 }, { 0, 0, 1, 1 } },  // row 6
        { 7.5f / 12.0f,    false, { 1, 0, 1, 0 }, { 1, 0, 1, 0 } },  // row 7
        { 1.0f,            false, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },  // row 11
        { 1.0f, true, { std::sqrt (0.8f), std::sqrt (0.6f), std::sqrt (0.4f), std::sqrt (0.2f) },
                      { std::sqrt (0.2f), std::sqrt (0.4f), std::sqrt (0.6f), std::sqrt (0.8f) } },
        { 0.0f,  true, { h, 1, 1, 1 }, { h, 0, 0, 0 } },                  // row 0: three taps on the left
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode knob " << c.modeKnob << (c.pan ? " pan mode" : ""));
        Rig<VelkMTapDelayProcessor> rig (44100.0);
        rig.set (mt::time, 0.5f);
        rig.set (mt::feedback, 0.0f);
        rig.set (mt::damping, 0.0f);
        rig.set (mt::level, 1.0f);
        rig.set (mt::mode, c.modeKnob);
        rig.set (mt::panMode, c.pan ? 1.0f : 0.0f);
        rig.settle (5.0);

        const double t = velk::freeDelaySeconds (0.5f) * 44100.0;
        const size_t at = 100;
        const auto in = rig.impulse (1.3 * t / 44100.0, at);
        const auto [outL, outR] = rig.run (in, in);

        // Each tap's click sums to 1.2 x its gain (interpolation and damping pass DC unchanged).
        for (int i = 0; i < 4; ++i)
        {
            const double position = (double) at + t * (i + 1) / 4.0;
            EXPECT_NEAR (sum (outL, position - 0.1 * t, position + 0.2 * t), 1.2 * c.left[(size_t) i], 3e-3) << "tap " << i;
            EXPECT_NEAR (sum (outR, position - 0.1 * t, position + 0.2 * t), 1.2 * c.right[(size_t) i], 3e-3) << "tap " << i;
        }

        const auto* core = rig.fx.getCore();
        EXPECT_EQ (core->getMode(), (int) std::min (11.0f, 12.0f * c.modeKnob));
        EXPECT_EQ (core->getTapGainTarget (0, 1), c.right[0]);
    }
}

TEST (MTapDelay, ThePanModeCrossesOnlyTheFeedback)
{
    for (bool pan : { false, true })
    {
        SCOPED_TRACE (pan ? "pan mode" : "normal mode");
        Rig<VelkMTapDelayProcessor> rig (44100.0);
        rig.set (mt::time, 0.5f);
        rig.set (mt::mode, 1.0f);
        rig.set (mt::panMode, pan ? 1.0f : 0.0f);
        rig.set (mt::feedback, 1.0f);
        rig.set (mt::level, 1.0f);
        rig.settle (5.0);

        const double t = velk::freeDelaySeconds (0.5f) * 44100.0;
        const size_t at = 100;
        const auto [outL, outR] = rig.run (rig.impulse (3.0 * t / 44100.0, at), rig.silence (3.0 * t / 44100.0));

        expectEchoAt (outL, at, t / 4.0, slowGlide);

        if (pan)
        {
            // The last tap feeds the click into the right line after one whole time; the right
            // line's first tap plays it a quarter later.
            EXPECT_LT (peak (outR, 0, at + 1.2 * t), 1e-6f);
            expectEchoAt (outR, at, 1.25 * t, slowGlide);
        }
        else
        {
            EXPECT_LT (peak (outR, 0, (double) outR.size()), 1e-6f);
        }
    }
}

TEST (MTapDelay, PassesTheInputThroughUntilAModeArrives)
{
    Rig<VelkMTapDelayProcessor> rig (44100.0);
    rig.set (mt::time, 0.1f);
    rig.set (mt::feedback, 1.0f);
    rig.set (mt::level, 1.0f);

    juce::Random random (3);
    Signal in (44100);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 0.5f * (float) std::sin (0.01 * (double) i) + 0.3f * (random.nextFloat() - 0.5f) + 1e-3f;

    const auto [l, r] = rig.run (in, in);
    EXPECT_EQ (std::memcmp (l.data(), in.data(), sizeof (float) * in.size()), 0);
    EXPECT_EQ (std::memcmp (r.data(), in.data(), sizeof (float) * in.size()), 0);

    rig.set (mt::mode, 0.0f);
    const auto after = rig.run (in, in).first;
    EXPECT_NE (std::memcmp (after.data(), in.data(), sizeof (float) * in.size()), 0);
}

TEST (MTapDelay, TheSlowestSyncedTimeReadsFourSecondsBack)
{
    Rig<VelkMTapDelayProcessor> rig (44100.0);
    FakePlayHead head;
    head.bpm = 30.0;
    rig.fx.setPlayHead (&head);
    rig.set (mt::sync, 1.0f);
    rig.set (mt::time, 1.0f); // half note at 30 BPM: 4 s
    rig.set (mt::mode, 1.0f);
    rig.set (mt::feedback, 0.0f);
    rig.set (mt::level, 1.0f);
    rig.settle (10.0);
    EXPECT_EQ (rig.fx.getCore()->getTimeTarget(), 4.0f);

    const size_t at = 100;
    const auto in = rig.impulse (4.5, at);
    const auto out = rig.run (in, in).first;
    expectEchoAt (out, at, 1.0 * 44100.0, slowGlide);
    EXPECT_NEAR (sum (out, at + 3.9 * 44100.0, at + 4.2 * 44100.0), 1.2, 3e-3);
}

//==============================================================================
TEST (DelayFamily, ASlotHoldsEachDelayFollowingTheHostTempo)
{
    FakePlayHead head;
    head.bpm = 100.0;

    for (int type : { velk::fxEnvDelay, velk::fxPingPong, velk::fxReverseDelay, velk::fxMTapDelay })
    {
        SCOPED_TRACE (velk::effectTypeNames[type]);
        VelkVORNIX_FxSlotProcessor slot (0, 1, false);
        slot.setPlayHead (&head);
        slot.prepareToPlay (48000.0, 512);
        slot.parameterChanged ("lowband_fxslot2", (float) type);
        slot.parameterChanged ("lowband_fx2knob1", 0.5f);   // an eighth note
        slot.parameterChanged ("lowband_fx2button1", 1.0f); // sync

        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        juce::MidiBuffer midi;
        slot.processSignal (block, midi, 512);

        auto* effect = slot.getEffect (type);
        EXPECT_EQ (effect->tempo, 100.0f);

        float target = 0.0f;
        if (auto* e = dynamic_cast<VelkEnvDelayProcessor*> (effect))           target = e->getCore (1)->getBaseTimeTarget();
        else if (auto* p = dynamic_cast<VelkPingPongDelayProcessor*> (effect)) target = p->getCore()->getTimeTarget();
        else if (auto* r = dynamic_cast<VelkReverseDelayProcessor*> (effect))  target = r->getCore (1)->getTimeTarget();
        else if (auto* m = dynamic_cast<VelkMTapDelayProcessor*> (effect))     target = m->getCore()->getTimeTarget();
        EXPECT_FLOAT_EQ (target, 0.3f);
    }
}
