// Reverb: the tank's steady-state DC law, a wet level of 0 passing the input bit for bit, the
// decaying tail, and the pre-delay, also after a host rate change.
#include <gtest/gtest.h>
#include <cmath>
#include "effects/VelkReverbProcessor.h"
#include "effects/ReverbCore.h"
#include "engine/EffectTypes.h"
#include "FxSlotRig.h"
#include "SignalTestUtils.h"

using velkfx::SlotRig;

namespace
{
    enum Knob { preKnob = 1, decayKnob, dampKnob, mixKnob };

    SlotRig& setUp (SlotRig& rig, float pre, float decay, float damp, float mix)
    {
        rig.knob (preKnob, pre);
        rig.knob (decayKnob, decay);
        rig.knob (dampKnob, damp);
        rig.knob (mixKnob, mix);
        return rig;
    }

    // Reverberation time from the tail's energy decay curve (backward integration), fitted
    // between -5 and -25 dB and extended to 60 dB.
    double rt60 (const std::vector<float>& x, size_t from, double rate)
    {
        std::vector<double> edc (x.size() - from);
        double sum = 0.0;
        for (size_t i = x.size(); i-- > from;)
            edc[i - from] = (sum += (double) x[i] * x[i]);

        size_t t5 = 0, t25 = 0;
        while (t5 < edc.size() && 10.0 * std::log10 (edc[t5] / edc[0]) > -5.0)
            ++t5;
        t25 = t5;
        while (t25 < edc.size() && 10.0 * std::log10 (edc[t25] / edc[0]) > -25.0)
            ++t25;

        return 3.0 * (double) (t25 - t5) / rate;
    }

    // Centre of gravity of the power spectrum, in Hz.
    double spectralCentroid (const std::vector<float>& x, size_t from, size_t n, double rate)
    {
        const auto mag = velksig::magnitudeSpectrum (std::vector<float> (x.begin() + (long) from, x.begin() + (long) (from + n)));
        double weighted = 0.0, total = 0.0;
        for (size_t k = 1; k < mag.size(); ++k)
        {
            weighted += (double) k * rate / (double) n * mag[k] * mag[k];
            total += mag[k] * mag[k];
        }
        return weighted / total;
    }
}

TEST (Reverb, SteadyStateDcFollowsTheTankLaw)
{
    // Constant input: every allpass and the damping pass DC unchanged, so each tank half settles
    // at o = decay (x + decay o), and the wet level is 1.2 x mix x decay / (1 - decay^2) times
    // the mono input, added to each dry channel.
    struct Case { double rate; float decayKnob, mix; double seconds; };
    const Case cases[] = { { 44100.0, 0.5f, 0.5f, 14.0 }, { 96000.0, 0.0f, 1.0f, 4.0 }, { 44100.0, 0.0f, 0.25f, 5.0 } };

    for (const auto& c : cases)
    {
        SlotRig rig (velk::fxReverb, c.rate);
        setUp (rig, 0.3f, c.decayKnob, 0.5f, c.mix);

        const auto out = rig.run (rig.constant (c.seconds, 0.1f, 0.3f));

        const double decay = ReverbCore::decayGain (c.decayKnob);
        const double wet = 1.2 * c.mix * decay / (1.0 - decay * decay) * 0.2;
        EXPECT_NEAR (out.left.back(), 0.1 + wet, 1e-4 * wet) << c.rate << " Hz, decay knob " << c.decayKnob;
        EXPECT_NEAR (out.right.back(), 0.3 + wet, 1e-4 * wet) << c.rate << " Hz, decay knob " << c.decayKnob;
    }
}

TEST (Reverb, MixAtZeroPassesTheInputBitForBitWhileTheTankRings)
{
    SlotRig rig (velk::fxReverb, 48000.0);
    setUp (rig, 0.3f, 0.9f, 0.3f, 0.7f);
    const auto noise = rig.noise (1.0);
    auto wet = rig.run (noise).left;
    for (size_t i = 0; i < wet.size(); ++i)
        wet[i] -= noise.left[i];
    ASSERT_GT (velkfx::rms (wet, wet.size() / 2, wet.size()), 0.05); // the reverb is there

    rig.knob (mixKnob, 0.0f);
    rig.run (rig.noise (0.25)); // the wet level glides to 0 over 19 blocks

    const auto in = rig.noise (1.0);
    const auto out = rig.run (in);

    for (size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_EQ (out.left[i], in.left[i]) << i;
        ASSERT_EQ (out.right[i], in.right[i]) << i;
    }
}

TEST (Reverb, TailDecaysAfterAnImpulse)
{
    // Successive half seconds of the tail get quieter; a higher decay knob decays more slowly.
    double dropAt[2] {};
    const float decayKnobs[] = { 0.5f, 1.0f };

    for (int k = 0; k < 2; ++k)
    {
        SlotRig rig (velk::fxReverb, 44100.0);
        setUp (rig, 0.0f, decayKnobs[k], 0.5f, 1.0f);
        rig.run (rig.silence (0.5)); // the controls' glides

        auto in = rig.silence (6.0);
        in.left[0] = in.right[0] = 1.0f;
        const auto out = rig.run (in);

        const size_t half = rig.samples (0.5);
        double previous = velkfx::rms (out.left, half, 2 * half);
        const double first = previous;
        EXPECT_GT (first, 1e-4);

        for (size_t w = 2; w < 12; ++w)
        {
            const double now = velkfx::rms (out.left, w * half, (w + 1) * half);
            EXPECT_LT (now, previous) << "decay knob " << decayKnobs[k] << ", window " << w;
            previous = now;
        }

        dropAt[k] = 20.0 * std::log10 (first / previous);
    }

    EXPECT_GT (dropAt[0], 40.0);
    EXPECT_GT (dropAt[1], 5.0);
    EXPECT_LT (dropAt[1], dropAt[0] - 20.0);
}

TEST (Reverb, PreDelayHoldsItsTimeAcrossAHostRateChange)
{
    // Knob 1 at 1: 0.5 s. The earliest wet sound then leaves the first tank delay, 4453 samples
    // (at 44.1 kHz, the same time at any rate) of the tank later. A new host rate clears the
    // pre-delay line but keeps the time.
    for (bool rateChange : { false, true })
    {
        SlotRig rig (velk::fxReverb, 44100.0);
        setUp (rig, 1.0f, 0.5f, 0.5f, 1.0f);
        rig.run (rig.silence (0.3)); // the pre-delay glides over 8 blocks

        if (rateChange)
            rig.changeRate (96000.0);

        // (A line's very first sample after it is cleared is not read back: the impulse comes later.)
        const size_t at = 100;
        auto in = rig.silence (1.0);
        in.left[at] = in.right[at] = 1.0f;
        const auto out = rig.run (in);

        size_t first = at + 1;
        while (first < out.left.size() && std::abs (out.left[first]) < 1e-6f)
            ++first;

        const double expected = (double) at + 0.5 * rig.rate + velk::reverb::scaledLength (4453, (float) rig.rate);
        EXPECT_GE ((double) first, expected - 2.0) << rig.rate;
        EXPECT_LE ((double) first, expected + 4.0) << rig.rate;
    }
}

TEST (Reverb, DecayTimeAndToneAreTheSameAtEveryRate)
{
    // The tank is sized for the rate, its damping runs at the rate and its modulation keeps its
    // depth in time, so a setting decays alike at every rate (at the tank's 44.1 kHz sizes it
    // decayed in 2.96 s instead of 6.34 s at 96 kHz, and brighter).
    struct Measure { double rt60, centroid; };
    const auto measure = [] (double rate, float decayKnob)
    {
        SlotRig rig (velk::fxReverb, rate);
        setUp (rig, 0.0f, decayKnob, 0.5f, 1.0f);
        rig.run (rig.silence (0.3));

        auto in = rig.silence (decayKnob > 0.5f ? 8.0 : 3.0);
        in.left[0] = in.right[0] = 1.0f;
        const auto out = rig.run (in);

        size_t n = 1;
        while (n * 2 <= rig.samples (0.75))
            n *= 2;

        return Measure { rt60 (out.left, 1, rate), spectralCentroid (out.left, rig.samples (0.5), n, rate) };
    };

    for (float decayKnob : { 0.8f, 0.3f })
    {
        const auto reference = measure (44100.0, decayKnob);
        EXPECT_GT (reference.rt60, decayKnob > 0.5f ? 5.0 : 0.5);

        for (double rate : { 48000.0, 96000.0, 192000.0 })
        {
            const auto m = measure (rate, decayKnob);
            EXPECT_NEAR (m.rt60, reference.rt60, 0.1 * reference.rt60) << rate << " Hz, decay knob " << decayKnob;
            EXPECT_NEAR (m.centroid, reference.centroid, 0.1 * reference.centroid) << rate << " Hz, decay knob " << decayKnob;
        }
    }
}
