// Formant: the vowel a knob selects, its formants on the band-passes and in the sound, and a
// dry/wet of 0 giving the input. Frequency shifter: off at shift 0, bit for bit, and both
// sidebands of a sine at full shift.
#include <gtest/gtest.h>
#include <cmath>
#include "effects/VelkVowelProcessor.h"
#include "effects/VelkFreqShifterProcessor.h"
#include "engine/EffectTypes.h"
#include "FxSlotRig.h"
#include "SignalTestUtils.h"

using velkfx::SlotRig;

TEST (Formant, VowelKnobSelectsTheFormantRow)
{
    // LFO depth 0: the formant row is the knob's vowel. After the glides the three band-passes
    // sit exactly on the row's frequencies, and a sine at the first formant comes out at about
    // 3 x its gain (a band-pass passes its centre at unity).
    struct Case { float knob; int row; };
    const Case cases[] = { { 0.0f, 0 }, { 0.25f, 1 }, { 0.5f, 2 }, { 0.74f, 2 }, { 0.75f, 3 }, { 1.0f, 4 } };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxFormant, 44100.0);
        rig.knob (1, 0.3f);
        rig.knob (2, 0.0f);
        rig.knob (3, c.knob);
        rig.knob (4, 0.0f);
        rig.knob (5, 1.0f);

        const auto& row = VowelCore::formantRow (c.row);
        const auto out = rig.run (rig.sine (0.6, row.frequency[0]));

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* core = rig.effect<VelkVowelProcessor> (velk::fxFormant).getCore (ch);
            ASSERT_EQ (core->getFormantIndex(), c.row) << "knob " << c.knob;

            for (int k = 0; k < 3; ++k)
                EXPECT_EQ (core->getFilter (k).frequency, row.frequency[k]) << "knob " << c.knob << ", formant " << k;
        }

        const size_t from = rig.samples (0.4);
        const double amplitude = std::sqrt (2.0) * velkfx::rms (out.left, from, out.left.size());
        EXPECT_NEAR (velksig::gainDb (amplitude / (0.5 * 3.0 * row.gain[0])), 0.0, 0.5) << "knob " << c.knob;
    }
}

TEST (Formant, DryWetAtZeroGivesTheInput)
{
    // Dry gain 1, wet gain approxSqrt (0) = 8e-20: the input to float precision, whatever the LFO.
    SlotRig rig (velk::fxFormant, 48000.0);
    rig.knob (1, 1.0f);
    rig.knob (2, 1.0f);
    rig.knob (3, 0.5f);
    rig.knob (4, 1.0f);
    rig.knob (5, 0.0f);
    rig.button (1, true);
    rig.run (rig.noise (0.3)); // the dry gain glides to 1 over 19 blocks

    const auto in = rig.noise (0.5);
    const auto out = rig.run (in);

    for (size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_NEAR (out.left[i], in.left[i], 1e-12f) << i;
        ASSERT_NEAR (out.right[i], in.right[i], 1e-12f) << i;
    }
}

TEST (FreqShifter, ShiftAtZeroPassesTheInputBitForBit)
{
    // Feedback, gain and wet at their top and a feedback signal left over from shifting: knob 1
    // at 0 still passes every block unchanged, from the next block on.
    SlotRig rig (velk::fxFreqShifter, 44100.0);
    rig.knob (1, 1.0f);
    rig.knob (2, 1.0f);
    rig.knob (3, 1.0f);
    rig.knob (4, 1.0f);
    rig.knob (5, 0.5f);
    rig.run (rig.noise (0.3));

    rig.knob (1, 0.0f);
    const auto in = rig.noise (0.5);
    const auto out = rig.run (in);

    for (size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_EQ (out.left[i], in.left[i]) << i;
        ASSERT_EQ (out.right[i], in.right[i]) << i;
    }
}

TEST (FreqShifter, FullShiftGivesBothSidebandsOfASine)
{
    // Knob 1 at 1: a 200 Hz oscillator. The output keeps both sidebands, so a 1 kHz sine comes
    // out at 800 Hz and 1200 Hz at equal levels, without the 1 kHz carrier.
    for (double rate : { 44100.0, 96000.0 })
    {
        SlotRig rig (velk::fxFreqShifter, rate);
        rig.knob (1, 1.0f);
        rig.knob (2, 0.0f);
        rig.knob (3, 0.0f);
        rig.knob (4, 0.0f);
        rig.knob (5, 1.0f);

        const auto out = rig.run (rig.sine (1.0, 1000.0));
        const size_t from = rig.samples (0.5);
        const int n = (int) (out.left.size() - from); // half a second: whole periods of all three

        for (const auto* x : { &out.left, &out.right })
        {
            const double lower = velksig::amplitudeAt (x->data() + from, n, 800.0, rate);
            const double upper = velksig::amplitudeAt (x->data() + from, n, 1200.0, rate);
            const double carrier = velksig::amplitudeAt (x->data() + from, n, 1000.0, rate);

            EXPECT_GT (lower, 0.1) << rate;
            EXPECT_NEAR (velksig::gainDb (upper / lower), 0.0, 0.1) << rate;
            EXPECT_LT (carrier, 0.002 * lower) << rate;
        }
    }
}
