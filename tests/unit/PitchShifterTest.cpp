// Pitch shifter: the pitch of a 440 Hz sine at full shift, up and down, detuned and with the
// right voice's extra shift, the same at 44.1 kHz and 96 kHz; and a sawtooth that reaches
// exactly 1, which must wrap inside the delay ring (the sanitizer build watches the reads).
#include <gtest/gtest.h>
#include <cmath>
#include "effects/VelkPitchShifterProcessor.h"
#include "engine/EffectTypes.h"
#include "FxSlotRig.h"
#include "SignalTestUtils.h"

using velkfx::SlotRig;

namespace
{
    // Frequency of the strongest component of the last 2^k samples (about 1.5 Hz apart), from a
    // Hann-windowed spectrum with parabolic interpolation between bins.
    double dominantFrequency (const std::vector<float>& x, double rate)
    {
        size_t n = 1;
        while (n * 2 <= x.size() && (double) (n * 2) <= rate / 1.3)
            n *= 2;

        std::vector<float> segment (x.end() - (long) n, x.end());
        for (size_t i = 0; i < n; ++i)
            segment[i] *= (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * (double) i / (double) n));

        const auto mag = velksig::magnitudeSpectrum (segment);
        size_t peak = 1;
        for (size_t k = 2; k + 1 < mag.size(); ++k)
            if (mag[k] > mag[peak])
                peak = k;

        const double a = std::log (mag[peak - 1]), b = std::log (mag[peak]), c = std::log (mag[peak + 1]);
        const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
        return ((double) peak + offset) * rate / (double) n;
    }
}

TEST (PitchShifter, RatiosOfA440HzSineAtFullShift)
{
    // Up an octave; down an octave; detuned 1.07 up or 0.9 down; the right voice at 2.3 with
    // knob 2 at 1. The engine's fixed reference rate keeps the ratios at every host rate.
    //
    // The output is a line spectrum spaced by the sawtooth rate (|h| x 20 Hz of the 44.1 kHz
    // reference, so |h| x 20 x rate / 44100 Hz of host time). At each wrap a tap jumps by the
    // 2205-sample line: at 44.1 kHz that is 22 whole cycles of 440 Hz and the strongest line sits
    // on the ratio; at 96 kHz the jump slips the phase a little and the lines move by a fraction
    // of their spacing, so there the strongest line lies within half a spacing of the ratio.
    struct Case { float offsetKnob; bool detune, down; double left, right; };
    const Case cases[] = {
        { 0.0f, false, false, 2.0, 2.0 },
        { 0.0f, false, true, 0.5, 0.5 },
        { 0.0f, true, false, 1.07, 1.07 },
        { 0.0f, true, true, 0.9, 0.9 },
        { 1.0f, false, false, 2.0, 2.3 },
    };

    for (double rate : { 44100.0, 96000.0 })
    {
        for (const auto& c : cases)
        {
            SlotRig rig (velk::fxPitchShifter, rate);
            rig.knob (1, 1.0f);
            rig.knob (2, c.offsetKnob);
            rig.knob (3, 0.0f);
            rig.knob (4, 1.0f);
            rig.button (1, c.detune);
            rig.button (2, c.down);

            const auto out = rig.run (rig.sine (1.5, 440.0));

            for (int ch = 0; ch < 2; ++ch)
            {
                const double ratio = ch == 0 ? c.left : c.right;
                const double spacing = std::abs (ratio - 1.0) * 20.0 * rate / 44100.0;
                const double tolerance = rate == 44100.0 ? 1.5 : 0.5 * spacing + 1.5;

                EXPECT_NEAR (dominantFrequency (ch == 0 ? out.left : out.right, rate), 440.0 * ratio, tolerance)
                    << rate << " Hz, channel " << ch << ", offset " << c.offsetKnob << ", detune " << c.detune
                    << ", down " << c.down;
            }
        }
    }
}

TEST (PitchShifter, SawtoothAtExactlyOneWrapsInsideTheRing)
{
    // A quarter cycle per sample: the sawtooth wraps only once past 1, so it sits on 1 itself.
    PhaseRampGenerator generator;
    generator.setRate (11025.0f);
    float a[8], b[8];
    generator.render (a, b, 8);
    EXPECT_EQ (a[3], 1.0f);
    EXPECT_EQ (b[1], 1.0f);

    // A position on the ring's end reads the oldest sample and the newest, never past the ring.
    velk::DelayLine line;
    line.setLength (PitchShifterEngine::lineLength);
    velk::FractionalTap tap;

    struct Case { float position; int delay; float eta; };
    const Case cases[] = { { 2205.0f, 0, 1.0f }, { 2204.75f, 2204, 0.25f }, { 4410.5f, 0, 0.5f }, { 0.0f, 0, 1.0f },
                           { -3.0f, 0, 1.0f }, { std::nanf (""), 0, 1.0f }, { 1.0e12f, 0, 1.0f } };

    for (const auto& c : cases)
    {
        tap.setWrappedPosition (line, c.position);
        EXPECT_EQ (tap.delay, c.delay) << c.position;
        EXPECT_EQ (tap.eta, c.eta) << c.position;
    }

    // The engine driven at that rate on both voices: every tap lands on the ring's end every
    // fourth sample, where its window is 0.
    VelkPitchShifterProcessor fx;
    fx.initialise();
    fx.prepareToPlay (44100.0, 512);
    fx.setParameter (1, 1.0f);
    fx.setParameter (3, 1.0f);

    auto& engine = fx.getEngine();
    EXPECT_EQ (engine.windowAt (1.0f), 0.0f);

    for (auto* ramp : { &engine.rampA, &engine.rampB })
    {
        ramp->setTarget (11025.0f);
        ramp->setLength (PitchShifterEngine::rampBlocks);
    }

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (7);

    for (int n = 0; n < 20; ++n)
    {
        velksig::fillNoise (block, random, 0.5f, 512);
        fx.processSignal (block, midi, 512);
        ASSERT_TRUE (velksig::allFinite (block, 512)) << n;
    }
}
