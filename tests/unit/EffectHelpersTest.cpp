/*
 * Checks the small building blocks that the effects share against values worked out by hand. These
 * are the LFO clock that turns a knob into a rate and per-sample phases, the wave tables it reads,
 * the synced and free delay-time curves with the feedback and damping curves, the ring delay line
 * with its fractional tap, and the smoother, dip and DC blocker around a delay's feedback. Each
 * test builds its object fresh and drives it through setters or by writing its public fields, such
 * as phase, increment or a ramp's target, directly. Edge inputs like NaN, Inf, knobs past their
 * travel, phases outside 0..1 and oversize delays are checked for staying finite and in range.
 */
#include <gtest/gtest.h>
#include <limits>
#include "effects/Lfo.h"
#include "effects/DelayLine.h"
#include "effects/DelayTime.h"

TEST (LfoClock, RateFollowsKnobBetweenTheEffectsLimits)
{
    // Each case is a rate range in Hz; knob 0 must give its minimum and knob 1 its maximum.
    struct Case { float minimum, maximum; };
    for (auto c : { Case { 0.15f, 0.75f }, Case { 0.05f, 10.0f }, Case { 0.05f, 20.0f }, Case { 0.1f, 12.0f } })
    {
        velk::LfoClock clock;
        clock.setRange (c.minimum, c.maximum);
        clock.setSampleRate (48000.0f);

        clock.setRate (0.0f);
        EXPECT_NEAR (clock.rateHz(), c.minimum, c.minimum * 1e-6f);
        clock.setRate (1.0f);
        EXPECT_NEAR (clock.rateHz(), c.maximum, c.maximum * 1e-6f);
        // The increment is the phase step per sample, rate over sample rate; for example 10 Hz at
        // 48 kHz gives about 0.000208.
        EXPECT_FLOAT_EQ (clock.increment, clock.rateHz() / 48000.0f);
        clock.setRate (0.5f);
        // Halfway the rate is the geometric mean, so the knob travels exponentially: for 0.05 to
        // 10 Hz, knob 0.5 gives sqrt(0.5), about 0.707 Hz.
        EXPECT_NEAR (clock.rateHz(), std::sqrt (c.minimum * c.maximum), c.maximum * 1e-6f);
    }

    velk::LfoClock chorus;
    // setRange alone sets a rate from the stored knob: 0.15 times 5 to the power 0.3 is about
    // 0.2431 Hz.
    chorus.setRange (0.15f, 0.75f);
    EXPECT_NEAR (chorus.rateHz(), 0.2431f, 1e-4f); // construction knob 0.3

    velk::LfoClock tremolo;
    tremolo.setRange (0.1f, 12.0f);
    EXPECT_FLOAT_EQ (tremolo.rateHz(), 0.42048874f);
}

TEST (LfoClock, WrapsWithOneSubtractionAndRightRunsHalfACycleAhead)
{
    velk::LfoClock clock;
    // Phases step by 0.75 from 0: 0.75, then 1.5 - 1 = 0.5, 1.25 - 1 = 0.25, 1.0 - 1 = 0, then
    // 0.75 again, so the first phase written is already one step in.
    clock.increment = 0.75f;
    float left[5], right[5];
    const float* r = clock.fillPhases (left, right, 5, false);
    EXPECT_EQ (r, left); // width off: the right core reads the left phases

    const float expected[] = { 0.75f, 0.5f, 0.25f, 0.0f, 0.75f };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (left[i], expected[i]) << i;

    clock.phase = 0.6f;
    clock.increment = 0.1f;
    // With width on, right is left plus half a cycle, wrapped: 0.7 + 0.5 - 1 = 0.2.
    r = clock.fillPhases (left, right, 1, true);
    EXPECT_EQ (r, right);
    EXPECT_FLOAT_EQ (left[0], 0.7f);
    EXPECT_NEAR (right[0], 0.2f, 1e-6f);

    // A new rate restarts the phase; a rate that is no rate changes nothing but the phase.
    clock.setRange (0.05f, 10.0f);
    clock.setSampleRate (96000.0f);
    // setSampleRate recomputes the increment and puts the phase back to 0.
    EXPECT_EQ (clock.phase, 0.0f);
    const float increment = clock.increment;
    for (float bad : { 0.0f, -44100.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        // Zero, negative, NaN and infinite rates must leave the increment the last usable rate
        // gave.
        clock.setSampleRate (bad);
        EXPECT_EQ (clock.increment, increment);
    }

    // Even an increment beyond a cycle per sample keeps phases inside 0..1.
    clock.increment = 2.3f;
    // With width on, both the left phases and the offset right phases are checked.
    clock.fillPhases (left, right, 5, true);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_TRUE (left[i] >= 0.0f && left[i] < 1.0f) << left[i];
        EXPECT_TRUE (right[i] >= 0.0f && right[i] < 1.0f) << right[i];
    }
}

TEST (LfoWaveTable, SpotValuesOfTheTables)
{
    velk::LfoWaveTable w;

    w.waveform = 4;
    // read maps a phase of 0..1 onto the selected table; waveform 4 peaks at a quarter cycle and
    // is 0 at three quarters.
    EXPECT_EQ (w.read (0.25f), 1.0f);
    EXPECT_EQ (w.read (0.75f), 0.0f);
    EXPECT_NEAR (w.read (0.499f), 0.2565f, 1e-4f);

    // Unipolar: bump from about 0 to 1, peaked bump, ramps and their closing entries.
    EXPECT_NEAR (w.getTable (0)[0], 0.0f, 1e-7f);
    // Index 128 is half a cycle and 256 the closing entry, so each table is read at 257 points.
    EXPECT_NEAR (w.getTable (0)[128], 1.0f, 1e-4f);
    EXPECT_EQ (w.getTable (0)[256], 0.0001195427f);
    EXPECT_NEAR (w.getTable (1)[128], 1.0f, 1e-6f);
    EXPECT_EQ (w.getTable (1)[256], 0.0f);
    EXPECT_EQ (w.getTable (2)[128], 0.5f);
    EXPECT_EQ (w.getTable (2)[256], 0.0f);
    EXPECT_EQ (w.getTable (3)[0], 1.0f);
    EXPECT_EQ (w.getTable (3)[256], 1.0f);

    // fillTables (true) refills the tables spanning -1..1; table 1 shows the quarter points: 1, 0
    // and -1 at 64, 128 and 192.
    w.fillTables (true);
    EXPECT_NEAR (w.getTable (0)[64], 1.0f, 1e-3f);
    EXPECT_EQ (w.getTable (0)[256], -0.024445785f);
    EXPECT_EQ (w.getTable (1)[64], 1.0f);
    EXPECT_EQ (w.getTable (1)[128], 0.0f);
    EXPECT_EQ (w.getTable (1)[192], -1.0f);
    EXPECT_EQ (w.getTable (1)[255], -1.0f / 64.0f);
    EXPECT_EQ (w.getTable (2)[0], -1.0f);
    EXPECT_EQ (w.getTable (2)[256], 0.0f); // not -1 or 1
    EXPECT_EQ (w.getTable (4)[200], -1.0f);

    // A waveform number with no table reads 0.
    w.waveform = 9;
    EXPECT_EQ (w.read (0.3f), 0.0f);

    // Phases outside 0..1 read the table's ends rather than memory beside it.
    w.waveform = 2;
    // A phase of -3 reads the first entry, -1 in bipolar table 2.
    EXPECT_EQ (w.read (-3.0f), -1.0f);
    EXPECT_TRUE (std::isfinite (w.read (7.0f)));
    EXPECT_TRUE (std::isfinite (w.read (std::numeric_limits<float>::quiet_NaN())));
}

TEST (LfoWaveTable, RandomLevelIsHeldUntilThePhaseWraps)
{
    velk::LfoWaveTable w;
    w.waveform = velk::LfoWaveTable::randomWaveform;

    // A new level is drawn whenever the phase is not above the last one read; while it rises, the
    // level is held.
    const float first = w.read (0.1f); // last phase starts at 1: counts as a wrap
    EXPECT_TRUE (first >= 0.0f && first < 1.0f);
    EXPECT_EQ (w.read (0.4f), first);
    EXPECT_EQ (w.read (0.9f), first);

    const float second = w.read (0.05f);
    EXPECT_NE (second, first);
    EXPECT_EQ (w.read (0.2f), second);

    // A phase that stands still counts as a wrap each time.
    const float third = w.read (0.2f);
    EXPECT_NE (third, second);

    w.fillTables (true);
    bool sawNegative = false;
    // In bipolar mode each of 64 reads at a standing phase draws anew and must lie in -1..1, with
    // at least one below 0.
    for (int i = 0; i < 64; ++i)
    {
        const float v = w.read (0.5f);
        EXPECT_TRUE (v >= -1.0f && v < 1.0f);
        sawNegative = sawNegative || v < 0.0f;
    }
    EXPECT_TRUE (sawNegative);
}

TEST (SyncedDelay, NoteRowsAndTheirBoundaries)
{
    struct Case { float knob; int row; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Knob 0 is row 13 and each twelfth of travel moves one row down; a knob exactly on a boundary
    // stays in the higher row: 1/12 gives 12, just above gives 11, and 0.5 gives 7 while 0.5001
    // gives 6.
    for (auto c : { Case { 0.0f, 13 }, Case { 0.0001f, 12 }, Case { 1.0f / 12.0f, 12 }, Case { 1.0f / 12.0f + 1e-6f, 11 },
                    Case { 0.5f, 7 }, Case { 0.5001f, 6 }, Case { 11.0f / 12.0f, 2 }, Case { 0.99f, 1 }, Case { 1.0f, 1 },
                    // outside the knob's travel: clamped to the table
                    Case { 1.5f, 1 }, Case { 40.0f, 1 }, Case { -0.5f, 13 }, Case { -1e9f, 13 } })
        EXPECT_EQ (velk::syncedNoteIndex (c.knob), c.row) << c.knob;

    const int nanRow = velk::syncedNoteIndex (nan);
    // NaN only has to land on some row from 1 to 13.
    EXPECT_TRUE (nanRow >= 1 && nanRow <= 13);

    // At 120 bpm a beat is 0.5 s: knob 0.5 gives half a beat, 0 an eighth (0.0625 s), 1 two beats
    // (1 s); at 40 bpm two beats are 3 s.
    EXPECT_FLOAT_EQ (velk::syncedDelaySeconds (0.5f, 120.0f), 0.25f);
    EXPECT_FLOAT_EQ (velk::syncedDelaySeconds (0.0f, 120.0f), 0.0625f);
    EXPECT_FLOAT_EQ (velk::syncedDelaySeconds (1.0f, 120.0f), 1.0f);
    EXPECT_FLOAT_EQ (velk::syncedDelaySeconds (1.0f, 40.0f), 3.0f);
    EXPECT_FLOAT_EQ (velk::syncedDelaySeconds (0.8f, 60.0f), 79.98f / 60.0f); // triplet row 3
    // Results are held within 0.03..4 s.
    EXPECT_EQ (velk::syncedDelaySeconds (1.0f, 20.0f), 4.0f);                  // 6 s, clamped
    EXPECT_EQ (velk::syncedDelaySeconds (0.0f, 300.0f), 0.03f);                // 25 ms, clamped
    EXPECT_EQ (velk::syncedDelaySeconds (0.5f, 0.0f), 0.25f);                  // no tempo: 120
    EXPECT_EQ (velk::syncedDelaySeconds (0.5f, nan), 0.25f);

    EXPECT_FLOAT_EQ (velk::freeDelaySeconds (0.0f), 0.03f);
    // The free time runs exponentially from 30 ms to 1 s, so knob 0.5 gives sqrt(0.03 times 1),
    // about 0.1732 s.
    EXPECT_NEAR (velk::freeDelaySeconds (0.5f), 0.1732f, 1e-4f);
    EXPECT_FLOAT_EQ (velk::freeDelaySeconds (1.0f), 1.0f);
    EXPECT_EQ (velk::delayFeedbackGain (0.5f), 0.7375f);
    EXPECT_FLOAT_EQ (velk::delayFeedbackGain (1.0f), 0.98f);
    EXPECT_FLOAT_EQ (velk::dampingCutoffHz (0.0f, 18000.0f), 18000.0f);
    EXPECT_NEAR (velk::dampingCutoffHz (0.5f, 18000.0f), 3535.0f, 1.0f);
    // Damping 0 keeps the given top cutoff and full damping reaches 300 Hz whatever the top.
    EXPECT_FLOAT_EQ (velk::dampingCutoffHz (1.0f, 18000.0f), 300.0f);
    EXPECT_FLOAT_EQ (velk::dampingCutoffHz (0.0f, 17000.0f), 17000.0f);
}

TEST (DelayLine, RingOfLCellsWithTheFirstWriteInTheExtraCell)
{
    velk::DelayLine line;
    line.setLength (4);
    // A length of 4 gives four ring cells plus one more at index 4, where writing starts; after
    // that first write the position stays below 4.
    EXPECT_EQ (line.getWritePosition(), 4);

    for (int i = 0; i < 10; ++i)
    {
        if (i > 4)
        {
            // tap reads before the write, d writes back: at i = 5 the ring holds 1..4, so tap (1)
            // is 4, tap (3) is 2, and tap (0) is 1.
            for (int d = 1; d < 4; ++d)
                EXPECT_EQ (line.tap (d), (float) (i - d)) << i << " " << d;

            EXPECT_EQ (line.tap (0), (float) (i - 4)); // the oldest, about to be replaced
        }

        line.write ((float) i);
        EXPECT_LT (line.getWritePosition(), 4);
    }

    // Delays beyond the line stay inside it.
    EXPECT_TRUE (std::isfinite (line.tap (1000)));
    EXPECT_TRUE (std::isfinite (line.tap (-5)));

    // Non-finite samples never enter a line.
    line.write (std::numeric_limits<float>::quiet_NaN());
    line.write (std::numeric_limits<float>::infinity());
    // NaN and Inf are stored as 0, so both newest cells read 0.
    EXPECT_EQ (line.tap (1), 0.0f);
    EXPECT_EQ (line.tap (2), 0.0f);

    line.clear();
    for (int d = 0; d < 4; ++d)
        EXPECT_EQ (line.tap (d), 0.0f);
}

TEST (DelayLine, FractionalTapDelaysAnImpulseByTheTime)
{
    // 10.25 samples: d = 10, eta = 0.75; the allpass-interpolated impulse sums to 1.
    velk::DelayLine line;
    line.setLength (64);
    velk::FractionalTap tap;

    float out[200];
    for (int i = 0; i < 200; ++i)
    {
        // The time is given in seconds with a rate: 10.25 ms at 1000 Hz is 10.25 samples; each
        // step reads before it writes.
        out[i] = tap.read (line, 10.25f / 1000.0f, 1000.0f);
        line.write (i == 1 ? 1.0f : 0.0f);
    }

    EXPECT_EQ (tap.delay, 10);
    EXPECT_NEAR (tap.eta, 0.75f, 1e-4f);
    // The very first write goes to the extra cell, which is never read back; the impulse follows it.
    for (int i = 0; i < 11; ++i)
        EXPECT_LT (std::abs (out[i]), 1e-20f) << i;
    // The tap answers an impulse with eta first, then 1 - 0.75 squared = 0.4375, then a tail that
    // brings the total to 1.
    EXPECT_NEAR (out[11], 0.75f, 1e-4f);
    EXPECT_NEAR (out[12], 1.0f - 0.75f * 0.75f, 1e-4f);

    float sum = 0.0f;
    for (float v : out)
        sum += v;
    EXPECT_NEAR (sum, 1.0f, 1e-4f);

    // A time longer than the line is read at the line's end.
    tap.read (line, 1.0f, 1000.0f);
    // 1 s at 1000 Hz is 1000 samples, held at 63, the longest delay a 64-cell line gives.
    EXPECT_EQ (tap.delay, 63);
}

TEST (DelayLine, TimeSmootherFeedbackDipAndDcBlocker)
{
    velk::DelayTimeSmoother s;
    s.setSampleRate (44100.0f);
    std::vector<float> times (44100 * 3);
    // fill writes one glided time per sample toward the target 0.25 s.
    s.fill (times.data(), (int) times.size(), 0.25f);
    // half-life about 80 ms
    EXPECT_NEAR (times[(size_t) (0.08 * 44100)], 0.125f, 0.002f);
    // float glide settles a little short, never beyond
    EXPECT_LE (s.smoothed, 0.25f);
    // Short of the target by less than the time of 4 samples at 44.1 kHz.
    EXPECT_GT (s.smoothed, 0.25f - 4.0f / 44100.0f);

    velk::FeedbackDip dip;
    dip.ramp.setLength (3);
    dip.ramp.setTarget (1.0f);
    // Three blocks let the ramp reach 1 before the dip starts.
    for (int i = 0; i < 3; ++i)
        dip.nextBlock();
    dip.start (0.83f);
    float v = 0.0f;
    for (int i = 0; i < 3; ++i)
        v = dip.nextBlock();
    // start (0.83) aims the ramp at 0.83, reached after its 3 blocks; then the target turns back
    // to 1, which 3 more blocks reach.
    EXPECT_NEAR (v, 0.83f, 1e-6f);
    EXPECT_EQ (dip.ramp.target, 1.0f); // arrived: on its way back
    for (int i = 0; i < 3; ++i)
        v = dip.nextBlock();
    EXPECT_NEAR (v, 1.0f, 1e-6f);

    velk::FeedbackDcBlocker dc;
    float o = 0.0f;
    // A constant input of 1 must decay to within 1e-6 of 0 after 5000 samples.
    for (int i = 0; i < 5000; ++i)
        o = dc.process (1.0f);
    EXPECT_NEAR (o, 0.0f, 1e-6f);
}
