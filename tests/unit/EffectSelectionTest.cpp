// Selecting an effect in a slot: the first selection sounds the same whether or not the host
// has changed the rate since the slot was built (construction glides end before the first
// block), and an effect that was left holds no old audio when it is selected again.
#include <gtest/gtest.h>
#include <cmath>
#include "FxSlotRig.h"
#include "VelkPatches.h"
#include "engine/EffectTypes.h"

using velkfx::SlotRig;

namespace
{
    // The effect's usual knob and button values, or each knob mirrored (1 - v) and each button
    // flipped, so that no construction value can hide behind a default.
    void setTypical (SlotRig& rig, int type, bool mirrored)
    {
        const auto s = velkpatch::typicalSetting (type);

        for (int k = 1; k <= 5; ++k)
            rig.knob (k, mirrored ? 1.0f - s.knobs[(size_t) k - 1] : s.knobs[(size_t) k - 1]);

        for (int b = 1; b <= 4; ++b)
            rig.button (b, (s.buttons[(size_t) b - 1] > 0.0f) != mirrored);
    }

    float peak (const velkfx::Stereo& x)
    {
        float m = 0.0f;
        for (size_t i = 0; i < x.left.size(); ++i)
            m = std::max ({ m, std::abs (x.left[i]), std::abs (x.right[i]) });
        return m;
    }

    class FxSelection : public testing::TestWithParam<int> {};
}

TEST_P (FxSelection, FirstSelectionIsTheSameWithOrWithoutARateChangeBefore)
{
    // A slot at 44.1 kHz from construction, against one the host prepared at 48 kHz and then at
    // 44.1 kHz again: only construction glides from 0 could tell them apart (at 44.1 kHz only
    // they played: a Clipper's first block clipped at +-0.0588, fades from silence elsewhere).
    const int type = GetParam();

    for (bool mirrored : { false, true })
    {
        const auto firstSelection = [&] (bool rateChangedBefore)
        {
            SlotRig rig (velk::fxNone, 44100.0, 256);

            if (rateChangedBefore)
            {
                rig.changeRate (48000.0);
                rig.changeRate (44100.0);
            }

            setTypical (rig, type, mirrored);
            rig.select (type);
            return rig.run (rig.noise (0.3));
        };

        const auto fresh = firstSelection (false);
        const auto afterRateChange = firstSelection (true);

        for (size_t i = 0; i < fresh.left.size(); ++i)
        {
            ASSERT_EQ (fresh.left[i], afterRateChange.left[i]) << (mirrored ? "mirrored, " : "") << "sample " << i;
            ASSERT_EQ (fresh.right[i], afterRateChange.right[i]) << (mirrored ? "mirrored, " : "") << "sample " << i;
        }
    }
}

TEST_P (FxSelection, AnEffectSelectedAgainHoldsNoOldAudio)
{
    // Loud audio through the effect, a block away on None, back: silence in gives silence out.
    // The Reverb replayed up to 0.5 s of old pre-delay and its diffusers, the Pitch shifter 50 ms
    // of its lines; delays, filters and feedback paths held old audio too.
    const int type = GetParam();

    SlotRig rig (type, 48000.0, 256);
    setTypical (rig, type, false);

    if (type == velk::fxReverb)
        rig.knob (1, 1.0f); // the longest pre-delay

    const auto played = rig.run (rig.noise (0.6, 0.8f));
    ASSERT_GT (peak (played), 0.1f);

    rig.select (velk::fxNone);
    rig.run (rig.silence (0.005));
    rig.select (type);

    EXPECT_LT (peak (rig.run (rig.silence (1.0))), 1e-15f) << velk::effectTypeNames[type];
}

INSTANTIATE_TEST_SUITE_P (AllEffects, FxSelection, testing::Range (1, (int) velk::numEffectTypes),
                          [] (const testing::TestParamInfo<int>& testInfo)
                          {
                              std::string name;
                              for (const char* c = velk::effectTypeNames[testInfo.param]; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char) *c))
                                      name += *c;
                              return name;
                          });
