// Settings act alike at every host rate: a damping glide that a rate change ends takes its filter
// to the target (a project restored, then prepared at the host's rate), the OverDrive's damping
// follows a change made while the host feeds silence, and the Reverse delay's time glides at the
// same pace at every rate.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "FxSlotRig.h"
#include "engine/EffectTypes.h"
#include "effects/VelkReverseDelayProcessor.h"

using velkfx::SlotRig;

namespace
{
    struct Setting { int knob; float value; };

    struct DampingCase
    {
        const char* name;
        int type;
        std::vector<Setting> patch; // full wet, nothing else colouring the tone
        Setting damping;            // the knob under test
        double toneHz;
        bool dryPasses = false;     // the dry signal always passes: the wet part is measured
    };

    enum class Path { undamped, live, restored, setInSilence };

    // Steady level (dB) of a tone through the slot, the damping knob reaching it by one path.
    double toneLevelDb (const DampingCase& c, double rate, Path path)
    {
        SlotRig rig (c.type, path == Path::restored ? 44100.0 : rate);
        for (auto s : c.patch)
            rig.knob (s.knob, s.value);

        if (path == Path::restored)
        {
            // the host restores the state, then prepares at its own rate
            rig.knob (c.damping.knob, c.damping.value);
            rig.changeRate (rate);
        }
        else if (path != Path::undamped)
        {
            rig.run (rig.sine (0.2, c.toneHz));
            rig.knob (c.damping.knob, c.damping.value);

            if (path == Path::setInSilence)
                rig.run (rig.silence (0.5));
        }

        const auto in = rig.sine (1.2, c.toneHz);
        auto out = rig.run (in).left;

        if (c.dryPasses)
            for (size_t i = 0; i < out.size(); ++i)
                out[i] -= in.left[i];

        return 20.0 * std::log10 (velkfx::rms (out, out.size() - rig.samples (0.3), out.size()));
    }
}

TEST (FxRateChange, DampingSetBeforeARateChangeOrInSilenceActs)
{
    const DampingCase cases[] = {
        { "Clipper HiDamp", velk::fxClipper, { { 1, 1.0f }, { 5, 1.0f } }, { 3, 1.0f }, 5000.0 },
        { "Lofi HiDamp", velk::fxLofi, { { 3, 0.0f }, { 5, 1.0f } }, { 4, 1.0f }, 5000.0 },
        { "OverDrive HiDamp", velk::fxOverDrive, { { 4, 1.0f }, { 5, 1.0f } }, { 3, 1.0f }, 5000.0 },
        { "HPLP HiDamp", velk::fxHPLP, { { 4, 1.0f } }, { 2, 1.0f }, 5000.0 },
        { "HPLP LoDamp", velk::fxHPLP, { { 4, 1.0f } }, { 1, 1.0f }, 200.0 },
        { "M-Tap HiDamp", velk::fxMTapDelay, { { 2, 0.25f }, { 3, 0.0f }, { 5, 1.0f } }, { 4, 1.0f }, 5000.0, true },
    };

    for (const auto& c : cases)
    {
        for (double rate : { 48000.0, 96000.0 })
        {
            const double undamped = toneLevelDb (c, rate, Path::undamped);
            const double live = toneLevelDb (c, rate, Path::live);
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (rate));

            EXPECT_LT (live, undamped - 6.0);
            EXPECT_NEAR (toneLevelDb (c, rate, Path::restored), live, 0.3);
            EXPECT_NEAR (toneLevelDb (c, rate, Path::setInSilence), live, 0.3);
        }
    }
}

TEST (FxRateChange, ReverseDelayTimeGlidesAtTheSamePaceAtEveryRate)
{
    // The time follows its knob through a 0.3 Hz smoothing at every rate (it ran 2.2 times faster
    // at 96 kHz): half a second after a move from 0.05 s to 1 s it has come the same way.
    const auto reachedAfterHalfASecond = [] (double rate)
    {
        SlotRig rig (velk::fxReverseDelay, rate);
        rig.knob (1, 0.0f);
        rig.run (rig.silence (8.0));
        rig.knob (1, 1.0f);
        rig.run (rig.silence (0.5));
        return rig.effect<VelkReverseDelayProcessor> (velk::fxReverseDelay).getCore (0)->getSmoothedTime();
    };

    const float reference = reachedAfterHalfASecond (44100.0);
    EXPECT_NEAR (reference, 1.0f - 0.95f * std::exp (-2.0f * 3.1415927f * 0.3f * 0.5f), 0.03f);

    for (double rate : { 48000.0, 96000.0, 192000.0 })
        EXPECT_NEAR (reachedAfterHalfASecond (rate), reference, 0.02f * reference) << rate;
}
