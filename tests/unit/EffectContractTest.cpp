// The contract every effect type keeps, run through an effect slot as the engine runs it: for
// every knob setting (all knobs at 0, 0.5 and 1, and each knob alone at 0 with the others at 1,
// buttons off and on), every test signal (silence, an impulse, a full-scale 1 kHz sine, DC, loud
// noise, a block holding NaN and Inf), block sizes 512, 0, 1, 37, 513 and 4096, and a host rate
// change between 44.1 and 96 kHz:
// - every output sample is finite and within +-outputBound. The bound is a blow-up guard, not
//   a level check: the loudest input is 2 and the hottest legitimate path (+12 dB gain,
//   resonance, feedback near 1) stays far below it, while an unstable loop passes it quickly.
// - fed silence from fresh, an effect stays silent: nothing beyond silenceBound, which leaves
//   room only for the tiny anti-denormal offsets (1e-25 in filter states, the wet gain
//   approxSqrt(0) = 8e-20).
// - a block holding NaN or Inf may spoil its own output and at most the following
//   recoverySeconds of output; from then on, with finite input, every output sample is finite
//   and bounded again for the rest of the run, without a reset. The run goes on for
//   tailSeconds, longer than any echo path at the tested settings, so a NaN kept in a delay
//   line or reverb tank shows up. (Finite is all this checks: an effect's own tests show that
//   it still does its work after such a block.)

#include <gtest/gtest.h>
#include <array>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <limits>
#include <vector>
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "engine/EffectTypes.h"

namespace
{
    constexpr float outputBound = 1000.0f; // +60 dBFS
    constexpr float silenceBound = 1e-9f;  // -180 dBFS
    constexpr double recoverySeconds = 0.05;
    constexpr double tailSeconds = 2.2;

    constexpr int blockCycle[] = { 512, 0, 1, 37, 513, 4096 };
    constexpr int maxBlock = 4096;

    enum class Signal { silence, impulse, sine, dc, noise };

    enum class Check { silent, bounded, none };

    struct Setting
    {
        std::array<float, 5> knobs;
        bool buttons;
    };

    // All knobs at 0, 0.5 and 1, and each knob alone at 0 with the others at 1 (feedback and
    // level at their top with the shortest time is where a loop runs away fastest); each with
    // the buttons off and on.
    std::vector<Setting> contractSettings()
    {
        std::vector<Setting> settings;

        for (bool buttons : { false, true })
        {
            for (float v : { 0.0f, 0.5f, 1.0f })
                settings.push_back ({ { v, v, v, v, v }, buttons });

            for (size_t k = 0; k < 5; ++k)
            {
                Setting s { { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, buttons };
                s.knobs[k] = 0.0f;
                settings.push_back (s);
            }
        }

        return settings;
    }

    class ContractRun
    {
    public:
        ContractRun (int effectType, Setting s, double firstRate)
            : type (effectType), setting (s), rate (firstRate), storage (2, maxBlock)
        {
            slot.prepareToPlay (rate, 512);
            slot.parameterChanged (slot.typeID, (float) type);

            for (int p = 0; p < 5; ++p)
                slot.parameterChanged (slot.controlIDs[p], setting.knobs[(size_t) p]);
            for (int p = 5; p < VelkVORNIX_FxSlotProcessor::numControls; ++p)
                slot.parameterChanged (slot.controlIDs[p], setting.buttons ? 1.0f : 0.0f);
        }

        void changeRate (double newRate)
        {
            rate = newRate;
            slot.prepareToPlay (rate, 512);
        }

        void prepareWithUnusableRate() { slot.prepareToPlay (std::numeric_limits<double>::quiet_NaN(), 512); }

        // Feeds the signal for the given time in blocks from the cycle; false once a check failed.
        bool feed (const char* segment, Signal signal, double seconds, Check check, double uncheckedSeconds = 0.0)
        {
            const auto total = (long long) (seconds * rate);
            const auto unchecked = (long long) (uncheckedSeconds * rate);
            long long done = 0;

            while (done < total)
            {
                const int n = (int) std::min<long long> (blockCycle[cycle++ % std::size (blockCycle)], total - done);
                fill (signal, n, done);

                if (! process (n, segment, done < unchecked ? Check::none : check))
                    return false;

                done += n;
            }

            return true;
        }

        // One block of noise holding NaN and Inf in both channels; its output is not checked.
        void feedNonFinite()
        {
            const int n = 512;
            fill (Signal::noise, n, 0);
            auto* l = storage.getWritePointer (0);
            auto* r = storage.getWritePointer (1);
            l[5] = std::numeric_limits<float>::quiet_NaN();
            l[100] = std::numeric_limits<float>::infinity();
            l[200] = -std::numeric_limits<float>::infinity();
            r[50] = std::numeric_limits<float>::infinity();
            r[300] = std::numeric_limits<float>::quiet_NaN();
            process (n, "NaN/Inf block", Check::none);
        }

    private:
        void fill (Signal signal, int n, long long offset)
        {
            if (signal == Signal::silence)
            {
                storage.clear (0, n);
                return;
            }

            for (int ch = 0; ch < 2; ++ch)
            {
                auto* x = storage.getWritePointer (ch);

                for (int i = 0; i < n; ++i)
                {
                    switch (signal)
                    {
                        case Signal::silence: x[i] = 0.0f; break;
                        case Signal::impulse: x[i] = (offset + i == 0) ? 1.0f : 0.0f; break;
                        case Signal::dc:      x[i] = 1.0f; break;
                        case Signal::noise:   x[i] = 2.0f * (2.0f * random.nextFloat() - 1.0f); break;
                        case Signal::sine:
                            x[i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) sinePosition++ / rate);
                            break;
                    }
                }
            }
        }

        bool process (int n, const char* segment, Check check)
        {
            // The host's buffer holds exactly the block.
            float* channels[2] = { storage.getWritePointer (0), storage.getWritePointer (1) };
            juce::AudioBuffer<float> block (channels, 2, n);
            slot.processSignal (block, midi, n);

            if (check == Check::none)
                return true;

            const float bound = check == Check::silent ? silenceBound : outputBound;

            for (int ch = 0; ch < 2; ++ch)
            {
                const auto* y = storage.getReadPointer (ch);

                for (int i = 0; i < n; ++i)
                {
                    if (! (std::isfinite (y[i]) && std::abs (y[i]) <= bound))
                    {
                        ADD_FAILURE() << velk::effectTypeNames[type] << ", knobs " << setting.knobs[0] << " "
                                      << setting.knobs[1] << " " << setting.knobs[2] << " " << setting.knobs[3] << " "
                                      << setting.knobs[4] << ", buttons " << (setting.buttons ? "on" : "off") << ", " << rate << " Hz, "
                                      << segment << ", block of " << n << ": channel " << ch << " sample " << i
                                      << " is " << y[i] << " (bound " << bound << ")";
                        return false;
                    }
                }
            }

            return true;
        }

        const int type;
        const Setting setting;
        double rate;
        VelkVORNIX_FxSlotProcessor slot { 0, 0, false };
        juce::AudioBuffer<float> storage;
        juce::MidiBuffer midi;
        juce::Random random { 12345 };
        size_t cycle = 0;
        long long sinePosition = 0;
    };

    class EffectContract : public testing::TestWithParam<int> {};
}

TEST_P (EffectContract, FiniteBoundedSilentFromFreshAndRecoversFromNaN)
{
    const int type = GetParam();
    juce::ScopedNoDenormals noDenormals; // as the host block runs

    for (const auto& setting : contractSettings())
    {
        // Half the runs start at 44.1 kHz and move to 96 kHz, the other half the other way.
        const double firstRate = setting.buttons ? 96000.0 : 44100.0;
        const double secondRate = setting.buttons ? 44100.0 : 96000.0;
        ContractRun run (type, setting, firstRate);

        bool ok = run.feed ("silence from fresh", Signal::silence, 0.2, Check::silent)
               && run.feed ("impulse", Signal::impulse, 0.2, Check::bounded)
               && run.feed ("sine", Signal::sine, 0.25, Check::bounded);

        if (ok)
        {
            run.changeRate (secondRate);
            run.prepareWithUnusableRate();
            ok = run.feed ("sine after rate change", Signal::sine, 0.1, Check::bounded)
              && run.feed ("DC", Signal::dc, 0.2, Check::bounded)
              && run.feed ("noise", Signal::noise, 0.25, Check::bounded);
        }

        if (ok)
        {
            run.feedNonFinite();
            ok = run.feed ("noise after NaN/Inf", Signal::noise, 0.25, Check::bounded, recoverySeconds)
              && run.feed ("silence after NaN/Inf", Signal::silence, tailSeconds, Check::bounded);
        }

        if (! ok)
            return; // one report per effect type is enough
    }
}

INSTANTIATE_TEST_SUITE_P (AllEffectTypes, EffectContract, testing::Range (0, (int) velk::numEffectTypes),
                          [] (const testing::TestParamInfo<int>& param)
                          {
                              std::string name = std::to_string (param.param) + "_";
                              for (const char* c = velk::effectTypeNames[param.param]; *c != 0; ++c)
                                  if (std::isalnum ((unsigned char) *c))
                                      name += *c;
                              return name;
                          });
