/*
 * Tests a delay effect driven through an EffectRig or an FX slot: where each echo lands and how
 * loud it is, how repeats decay with feedback, how the tempo comes from a play head, when the
 * output is the input bit for bit, the DC gain, recovery from non-finite input, and how the effect
 * handles rate changes and reset. Most tests set controls first, then run silence so the smoothed
 * time can glide to its target, and only then send an impulse. The two helpers find the first
 * sample above a threshold after the impulse and add up signed samples over a window.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>
#include "effects/VelkSimpleDelayProcessor.h"
#include "effects/DelayTime.h"
#include "engine/DspMath.h"
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "EffectRig.h"

namespace
{
    using velkfx::FakePlayHead;

    // The enumerators stand for 0 to 5 and are passed to rig.set as control indices, so their
    // order must match the effect's parameters.
    enum Control { timeKnob, feedbackKnob, dampingKnob, panKnob, levelKnob, syncButton };

    // A Delay driven as the slot drives it, in blocks of 512.
    using DelayRig = velkfx::EffectRig<VelkSimpleDelayProcessor>;

    // The smoothed time stalls a little short of the nominal time in float: allow the echo to
    // come early by 0.05 % (at least 2 samples), never late beyond the interpolation's sample.
    void expectEchoAt (const std::vector<float>& out, size_t impulseAt, double nominalSamples, float threshold)
    {
        // The output holds the dry input too, so the scan starts one sample past the impulse to
        // skip it.
        size_t first = impulseAt + 1;
        while (first < out.size() && std::abs (out[first]) <= threshold)
            ++first;

        // An ASSERT inside a void helper returns from this helper only; the calling test carries
        // on.
        ASSERT_LT (first, out.size()) << "no echo";
        const double position = (double) (first - impulseAt);
        // The early allowance is 0.05 % of the delay with a floor of 2. For example, 7638 samples
        // allows 3.8, 3600 samples (0.075 s at 48 kHz) falls to the floor of 2, and 132300 samples
        // (3 s at 44.1 kHz) allows 66.
        const double early = std::max (2.0, nominalSamples * 5e-4);
        EXPECT_LE (position, nominalSamples + 1.0);
        EXPECT_GE (position, nominalSamples - early);
    }

    // Adds signed samples over [from, to) and stops at the end of the vector, so a `to` past the
    // end is harmless.
    double sum (const std::vector<float>& v, size_t from, size_t to)
    {
        double s = 0.0;
        for (size_t i = from; i < to && i < v.size(); ++i)
            s += v[i];
        return s;
    }
}

TEST (DelayEffect, EchoArrivesAtItsTimeWithItsGain)
{
    struct Case { double rate; float time; bool sync; double bpm; float level, pan; double seconds; };
    // Each row gives the rate, knob and sync state, play-head tempo (0 means no play head), level,
    // pan, and the delay in seconds the row expects.
    const Case cases[] = {
        { 44100.0, 0.5f, false, 0.0,   1.0f, 0.5f, velk::freeDelaySeconds (0.5f) }, // 0.1732 s
        { 96000.0, 1.0f, false, 0.0,   0.5f, 0.5f, 1.0 },
        { 44100.0, 0.5f, true,  0.0,   1.0f, 0.0f, 0.25 },  // no play head: 120 BPM, eighth note
        { 48000.0, 0.0f, true,  100.0, 1.0f, 0.5f, 0.075 }, // 32nd at 100 BPM
        { 44100.0, 1.0f, true,  40.0,  1.0f, 0.8f, 3.0 },   // half note, the slowest row
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, knob " << c.time << (c.sync ? " synced" : " free"));
        DelayRig rig (c.rate);
        FakePlayHead head;
        // The play head is attached only when bpm is above 0, so the third row exercises the tempo
        // the effect uses without one.
        if (c.bpm > 0.0)
        {
            head.bpm = c.bpm;
            rig.fx.setPlayHead (&head);
        }

        rig.set (timeKnob, c.time);
        rig.set (syncButton, c.sync ? 1.0f : 0.0f);
        rig.set (feedbackKnob, 0.0f);
        rig.set (dampingKnob, 0.0f);
        rig.set (levelKnob, c.level);
        rig.set (panKnob, c.pan);

        // 2.5 s covers the slowest row's glide to its time target before the impulse goes in.
        auto settle = rig.silence (2.5);
        rig.run (settle, settle);

        const size_t at = 100;
        // The buffer lasts 1.5 times the delay plus 0.1 s, longer than the 1.4-times window summed
        // below; for the 3 s row that is 4.6 s.
        const auto in = rig.impulse (c.seconds * 1.5 + 0.1, at);
        const auto [outL, outR] = rig.run (in, in);

        // For example, 0.25 s at 44.1 kHz is 11025 samples.
        const double nominal = c.seconds * c.rate;
        expectEchoAt (outL, at, nominal, 1e-4f);

        // The echo's samples sum to 1.2 x level x this side's pan gain (the interpolation passes
        // DC unchanged).
        const size_t end = at + (size_t) (nominal * 1.4);
        // The window starts after the dry impulse and ends at 1.4 times the delay. Feedback is 0,
        // so it holds only the first echo. Pan 0 puts all of the echo on the left and nothing on
        // the right.
        EXPECT_NEAR (sum (outL, at + 1, end), 1.2 * c.level * approxSqrt (1.0f - c.pan), 2e-3);
        EXPECT_NEAR (sum (outR, at + 1, end), 1.2 * c.level * approxSqrt (c.pan), 2e-3);
    }
}

TEST (DelayEffect, FeedbackRepeatsDecayByTheFeedbackGain)
{
    for (float knob : { 0.5f, 1.0f })
    {
        SCOPED_TRACE (knob);
        DelayRig rig (44100.0);
        rig.set (timeKnob, 0.5f);
        rig.set (feedbackKnob, knob);
        rig.set (levelKnob, 1.0f);
        rig.set (panKnob, 0.5f);

        auto settle = rig.silence (2.0);
        rig.run (settle, settle);

        const double period = velk::freeDelaySeconds (0.5f) * 44100.0;
        // The impulse sits at sample 0 and the buffer spans six periods, so all five measured
        // repeats fit.
        const auto in = rig.impulse (period * 6 / 44100.0, 0);
        const auto out = rig.run (in, in).first;

        // RMS of each repeat, in windows centred on the repeats
        std::vector<double> rms;
        for (int k = 1; k <= 5; ++k)
        {
            double e = 0.0;
            // Window k runs from (k−0.5) to (k+0.5) periods; with a 7638-sample period, k = 1
            // covers 3819 to 11457. This leaves out the dry impulse at 0.
            for (size_t i = (size_t) (period * (k - 0.5)); i < (size_t) (period * (k + 0.5)); ++i)
                e += (double) out[i] * out[i];
            // All windows have the same length, so ratios of these root energies equal ratios of
            // RMS.
            rms.push_back (std::sqrt (e));
        }

        const double gain = velk::delayFeedbackGain (knob);
        for (size_t k = 1; k < rms.size(); ++k)
        {
            EXPECT_LT (rms[k], rms[k - 1]);
            EXPECT_NEAR (rms[k] / rms[k - 1], gain, 0.02) << k;
        }
    }
}

TEST (DelayEffect, TempoComesFromThePlayHead)
{
    DelayRig rig (44100.0);
    FakePlayHead head;
    head.bpm = 90.0;
    rig.fx.setPlayHead (&head);
    rig.set (syncButton, 1.0f);
    rig.set (timeKnob, 0.5f);

    auto block = rig.silence (0.5);
    rig.run (block, block);
    auto* core = rig.fx.getCore (0);
    // One block is enough for the processor to read the tempo from the play head.
    EXPECT_EQ (rig.fx.tempo, 90.0f);
    // 30/bpm is an eighth note: 30/90 = 0.333 s, and 30/120 = 0.25 s as in the first test.
    EXPECT_FLOAT_EQ (core->getTimeTarget(), 30.0f / 90.0f);

    head.bpm = 60.0;
    rig.run (block, block);
    EXPECT_FLOAT_EQ (core->getTimeTarget(), 0.5f);
    // Core 1 gets the same target as core 0.
    EXPECT_FLOAT_EQ (rig.fx.getCore (1)->getTimeTarget(), 0.5f);

    // Positions without a usable tempo leave it alone.
    for (double bad : { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
    {
        // Zero, negative, NaN and infinite tempos each leave the last good tempo of 60.
        head.bpm = bad;
        rig.run (block, block);
        EXPECT_EQ (rig.fx.tempo, 60.0f);
    }
    // bpm is optional; clearing it gives a position with no tempo at all.
    head.bpm.reset();
    rig.run (block, block);
    EXPECT_EQ (rig.fx.tempo, 60.0f);

    // With sync off a tempo change keeps the time but still dips the feedback.
    rig.set (syncButton, 0.0f);
    // This block puts sync off in place, so the dip target is back at 1 before the tempo changes.
    rig.run (block, block);
    ASSERT_EQ (core->getFeedbackDipTarget(), 1.0f);
    head.bpm = 75.0;
    // A one-sample block lets the core be inspected right after the first processing that sees 75
    // BPM.
    juce::AudioBuffer<float> one (2, 1);
    one.clear();
    juce::MidiBuffer midi;
    rig.fx.processSignal (one, midi, 1);
    EXPECT_EQ (core->getTempo(), 75.0f);
    EXPECT_FLOAT_EQ (core->getTimeTarget(), velk::freeDelaySeconds (0.5f));
    EXPECT_EQ (core->getFeedbackDipTarget(), 0.83f);

    // The echo follows the new tempo.
    rig.set (syncButton, 1.0f);
    auto settle = rig.silence (2.0);
    rig.run (settle, settle);
    const auto in = rig.impulse (0.6, 10);
    // At 75 BPM the eighth is 0.4 s, which is 17640 samples.
    expectEchoAt (rig.run (in, in).first, 10, 30.0 / 75.0 * 44100.0, 1e-4f);
}

TEST (DelayEffect, SilenceAndZeroLevelLeaveTheInputBitForBit)
{
    // Fresh and fed silence: exact zeros.
    {
        DelayRig rig (44100.0);
        const auto in = rig.silence (1.0);
        const auto [l, r] = rig.run (in, in);
        for (size_t i = 0; i < in.size(); ++i)
            ASSERT_TRUE (l[i] == 0.0f && r[i] == 0.0f) << i;
    }

    // The fixed seed makes the noisy signal the same on every run.
    juce::Random random (7);
    auto signal = [&random] (size_t n)
    {
        std::vector<float> v (n);
        for (size_t i = 0; i < n; ++i)
            v[i] = 0.5f * (float) std::sin (0.05 * (double) i) + 0.3f * (random.nextFloat() - 0.5f) + 1e-3f;
        return v;
    };

    // Before the first echo the delayed signal is silent: the output is the input itself.
    {
        DelayRig rig (44100.0);
        rig.set (levelKnob, 1.0f);
        auto settle = rig.silence (2.0); // the time glides up from 0 after construction
        rig.run (settle, settle);
        // 6000 samples ends before the first echo at about 7638.
        const auto in = signal (6000); // the default time is 0.1732 s = 7638 samples
        const auto [l, r] = rig.run (in, in);
        // memcmp compares bit patterns, which is stricter than float ==; for example, it tells −0
        // from +0.
        EXPECT_EQ (std::memcmp (l.data(), in.data(), sizeof (float) * 6000), 0);
        EXPECT_EQ (std::memcmp (r.data(), in.data(), sizeof (float) * 6000), 0);
    }

    // Level 0: once the level ramp has arrived, the wet signal is cleared.
    {
        DelayRig rig (44100.0);
        rig.set (feedbackKnob, 1.0f);
        rig.set (levelKnob, 0.0f);
        const auto in = signal (44100);
        const auto [l, r] = rig.run (in, in);
        // The comparison starts at 10240 samples (about 0.23 s), giving the level ramp time to
        // reach 0.
        const size_t from = 512 * 20;
        EXPECT_EQ (std::memcmp (l.data() + from, in.data() + from, sizeof (float) * (in.size() - from)), 0);
        EXPECT_EQ (std::memcmp (r.data() + from, in.data() + from, sizeof (float) * (in.size() - from)), 0);
    }
}

TEST (DelayEffect, DcGainIsOneDryPlusTheScaledEcho)
{
    for (float damping : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (damping);
        DelayRig rig (44100.0);
        rig.set (levelKnob, 1.0f);
        rig.set (panKnob, 0.0f); // all of the delayed signal on the left
        rig.set (feedbackKnob, 0.5f);
        rig.set (dampingKnob, damping);
        EXPECT_EQ (rig.fx.getCore (0)->isDampingOn(), damping > 0.0f);

        const std::vector<float> in (44100 * 3, 0.5f);
        const auto [l, r] = rig.run (in, in);

        // The DC blocker keeps DC out of the feedback, so the line holds the input alone.
        EXPECT_NEAR (l.back(), 0.5f + 1.2f * 0.5f, 1e-3f);
        // Pan 0 gives the right side no wet signal, so only the 0.5 dry input remains.
        EXPECT_NEAR (r.back(), 0.5f, 1e-6f);
    }
}

TEST (DelayEffect, NonFiniteInputIsKeptOutOfTheLineAndTheEchoesGoOn)
{
    DelayRig rig (44100.0);
    rig.set (levelKnob, 1.0f);
    rig.set (feedbackKnob, 1.0f);
    rig.set (panKnob, 0.5f);
    auto settle = rig.silence (2.0);
    rig.run (settle, settle);

    // 0.02 s is 882 samples of silence, with a NaN and both infinities placed in it.
    auto bad = rig.silence (0.02);
    bad[3] = std::numeric_limits<float>::quiet_NaN();
    bad[40] = std::numeric_limits<float>::infinity();
    bad[41] = -std::numeric_limits<float>::infinity();
    rig.run (bad, bad);

    const double nominal = velk::freeDelaySeconds (0.5f) * 44100.0;
    const auto in = rig.impulse (3.0, 10);
    const auto [l, r] = rig.run (in, in);
    for (size_t i = 0; i < l.size(); ++i)
        ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i])) << i;

    expectEchoAt (l, 10, nominal, 1e-4f);
    EXPECT_NEAR (sum (l, 11, 10 + (size_t) (nominal * 1.4)), 1.2 * 0.75, 2e-3);
}

TEST (DelayEffect, UnusableHostRateKeepsTheLineAndANewRateEmptiesIt)
{
    DelayRig rig (44100.0);
    rig.set (levelKnob, 1.0f);
    rig.set (feedbackKnob, 0.0f);
    auto settle = rig.silence (2.0);
    rig.run (settle, settle);

    const double nominal = velk::freeDelaySeconds (0.5f) * 44100.0;
    // The 0.05 s block (2205 samples) ends before the echo at about 7638 samples. The echo
    // therefore falls in the silent tail, which is appended below to make one timeline.
    auto in = rig.impulse (0.05, 10);
    auto out = rig.run (in, in).first;

    for (double bad : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() })
        rig.fx.prepareToPlay (bad, 512);
    // Each unusable rate was ignored, so the stored rate is still 44100.
    EXPECT_EQ (rig.fx.sampleRate, 44100.0f);
    EXPECT_EQ (rig.fx.getSampleRate(), 44100.0);

    auto rest = rig.silence (0.3);
    const auto tail = rig.run (rest, rest).first;
    out.insert (out.end(), tail.begin(), tail.end());
    expectEchoAt (out, 10, nominal, 1e-4f);

    // A real new rate starts a new, silent line.
    rig.run (in, in);
    // The line already holds an impulse; the new rate must drop it, so the following silence has
    // to come out as exact zeros.
    rig.fx.prepareToPlay (48000.0, 512);
    EXPECT_EQ (rig.fx.sampleRate, 48000.0f);
    const auto after = rig.run (rest, rest).first;
    for (float v : after)
        ASSERT_EQ (v, 0.0f);
}

TEST (DelayEffect, ResetEmptiesTheLineAndRestoresTheMiddleSettings)
{
    DelayRig rig (44100.0);
    rig.set (syncButton, 1.0f);
    rig.set (dampingKnob, 0.3f);
    rig.set (timeKnob, 0.1f);
    rig.set (levelKnob, 1.0f);
    auto settle = rig.silence (1.0);
    rig.run (settle, settle);

    auto in = rig.impulse (0.02, 0);
    rig.run (in, in);
    // Reset comes while the impulse is still in the line, and the silence run below must show it
    // gone.
    rig.fx.reset();

    auto* core = rig.fx.getCore (0);
    EXPECT_FALSE (core->isSyncOn());
    EXPECT_FALSE (core->isDampingOn());
    EXPECT_FLOAT_EQ (core->getTimeTarget(), velk::freeDelaySeconds (0.5f));
    EXPECT_EQ (core->getFeedbackDipTarget(), 0.83f);

    auto rest = rig.silence (1.0);
    for (float v : rig.run (rest, rest).first)
        ASSERT_EQ (v, 0.0f);

    // Controls before initialise are ignored.
    VelkSimpleDelayProcessor bare;
    // These calls have no assertions; the test passes as long as index 0, index −1 and reset on an
    // uninitialised processor don't crash.
    bare.setParameter (0, 1.0f);
    bare.setParameter (-1, 1.0f);
    bare.reset();
}

TEST (DelayEffect, ASlotHoldsTheDelayFreeOrSyncedToTheHostTempo)
{
    FakePlayHead head;
    head.bpm = 100.0;
    VelkVORNIX_FxSlotProcessor slot (1, 3, false);
    slot.setPlayHead (&head); // as the band hands it down
    slot.prepareToPlay (48000.0, 512);
    slot.parameterChanged ("midband_fxslot4", 1.0f);
    slot.parameterChanged ("midband_fx4knob1", 0.5f); // time
    slot.parameterChanged ("midband_fx4knob2", 0.0f); // feedback
    slot.parameterChanged ("midband_fx4knob5", 1.0f); // level

    juce::MidiBuffer midi;
    auto echoPosition = [&]
    {
        juce::AudioBuffer<float> block (2, 512);
        // 200 blocks of 512 is 102400 samples, about 2.1 s at 48 kHz, to let the time settle.
        for (int b = 0; b < 200; ++b) // settle
        {
            block.clear();
            slot.processSignal (block, midi, 512);
        }

        // The search covers 100 blocks (51200 samples). If nothing is found it returns −1, which
        // fails the lower bounds below.
        for (int b = 0; b < 100; ++b)
        {
            block.clear();
            if (b == 0)
                block.setSample (0, 0, 1.0f);
            slot.processSignal (block, midi, 512);

            // Sample 0 of the first block is the dry impulse, so the search skips it.
            for (int i = (b == 0 ? 1 : 0); i < 512; ++i)
                if (std::abs (block.getSample (0, i)) > 1e-4f)
                    return (double) (b * 512 + i);
        }
        return -1.0;
    };

    const double freePosition = echoPosition();
    EXPECT_LE (freePosition, velk::freeDelaySeconds (0.5f) * 48000.0 + 1.0);
    EXPECT_GE (freePosition, velk::freeDelaySeconds (0.5f) * 48000.0 - 5.0);

    slot.parameterChanged ("midband_fx4button1", 1.0f); // sync: an eighth at 100 BPM
    const double synced = echoPosition();
    // An eighth at 100 BPM is 0.3 s, which is 14400 samples at 48 kHz.
    EXPECT_LE (synced, 0.3 * 48000.0 + 1.0);
    EXPECT_GE (synced, 0.3 * 48000.0 - 8.0);
}
