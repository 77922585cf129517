// Bypass, latency and limiter ceiling through the processor: both bypasses give the input as late
// as the latency the plug-in reports, leaving a bypass replays nothing held from before it, the
// reported latency follows the master limiter, and both limiters hold their ceiling at every rate.

#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include "core/VelkvornixAudioProcessor.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "engine/Limiter2.h"
#include "TestHelpers.h"

namespace
{
    constexpr float ceiling = 0.9660509f; // -0.3 dB

    enum class Mode { normal, hostBypass, masterBypass };
    enum class Signal { silence, dc, noise };

    void setParameter (VelkvornixAudioProcessor& p, const char* id, float value)
    {
        p.parameterState->getParameter (id)->setValueNotifyingHost (value);
    }

    // Runs blocks through the processor as a host would, keeping the whole input and output.
    struct PluginRun
    {
        VelkvornixAudioProcessor p;
        juce::MidiBuffer midi;
        juce::Random random { 17 };
        int block;
        std::vector<float> in[2], out[2];

        PluginRun (double rate, int blockSize) : block (blockSize) { p.prepareToPlay (rate, blockSize); }

        // Returns the index of the segment's first sample in the streams.
        size_t play (Mode mode, int blocks, Signal signal, float level = 0.5f)
        {
            const size_t start = in[0].size();
            setParameter (p, "master_bypass", mode == Mode::masterBypass ? 1.0f : 0.0f);

            for (int k = 0; k < blocks; ++k)
            {
                juce::AudioBuffer<float> b (2, block);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < block; ++i)
                        b.setSample (ch, i, signal == Signal::silence ? 0.0f
                                          : signal == Signal::dc  ? level * (ch == 0 ? 1.0f : -0.5f)
                                                                  : level * (2.0f * random.nextFloat() - 1.0f));

                for (int ch = 0; ch < 2; ++ch)
                    in[ch].insert (in[ch].end(), b.getReadPointer (ch), b.getReadPointer (ch) + block);

                if (mode == Mode::hostBypass)
                    p.processBlockBypassed (b, midi);
                else
                    p.processBlock (b, midi);

                for (int ch = 0; ch < 2; ++ch)
                    out[ch].insert (out[ch].end(), b.getReadPointer (ch), b.getReadPointer (ch) + block);
            }

            return start;
        }

        // The input `delay` samples before stream position t (silence before the first block).
        float inputBefore (int ch, size_t t, int delay) const
        {
            return t < (size_t) delay ? 0.0f : in[ch][t - (size_t) delay];
        }

        float peak (size_t from, size_t to) const
        {
            float m = 0.0f;
            for (int ch = 0; ch < 2; ++ch)
                for (size_t t = from; t < to; ++t)
                    m = std::max (m, std::abs (out[ch][t]));
            return m;
        }
    };

    struct Segment { Mode mode; int blocks; Signal signal; };
}

// Whatever played before, a bypassed block (the host's or the master bypass) is the input bit for
// bit, delayed by exactly the latency the plug-in reports: never audio from an earlier bypass.
TEST (BypassLatency, BypassedOutputIsTheInputAsLateAsTheReportedLatency)
{
    struct Case
    {
        const char* name;
        bool limiter;
        int block;
        int latency;
        std::vector<Segment> segments;
    };

    const Case cases[] = {
        { "host bypass of a DC block, normal play, host bypass of silence", false, 512, 220,
          { { Mode::hostBypass, 1, Signal::dc }, { Mode::normal, 200, Signal::silence }, { Mode::hostBypass, 2, Signal::silence } } },
        { "master bypass between normal blocks, blocks shorter than the latency", false, 64, 220,
          { { Mode::normal, 20, Signal::noise }, { Mode::masterBypass, 10, Signal::noise }, { Mode::normal, 5, Signal::dc },
            { Mode::masterBypass, 3, Signal::silence } } },
        { "master limiter on: both bypasses", true, 512, 440,
          { { Mode::normal, 10, Signal::noise }, { Mode::hostBypass, 3, Signal::noise }, { Mode::normal, 3, Signal::dc },
            { Mode::masterBypass, 3, Signal::noise }, { Mode::hostBypass, 2, Signal::silence } } },
        { "blocks longer than any latency", true, 2048, 440,
          { { Mode::normal, 3, Signal::noise }, { Mode::hostBypass, 2, Signal::noise }, { Mode::masterBypass, 2, Signal::dc } } },
    };

    for (const auto& c : cases)
    {
        PluginRun run (48000.0, c.block);
        setParameter (run.p, "master_limit", c.limiter ? 1.0f : 0.0f);
        ASSERT_EQ (run.p.getLatencySamples(), c.latency) << c.name;

        for (size_t s = 0; s < c.segments.size(); ++s)
        {
            const auto& segment = c.segments[s];
            const size_t start = run.play (segment.mode, segment.blocks, segment.signal);

            if (segment.mode == Mode::normal)
                continue;

            for (int ch = 0; ch < 2; ++ch)
                for (size_t t = start; t < run.out[ch].size(); ++t)
                    ASSERT_EQ (run.out[ch][t], run.inputBefore (ch, t, c.latency)) << c.name << ", segment " << s << ", channel " << ch << ", sample " << t - start;
        }
    }
}

// The first block after a bypass carries only what came in since: the band and master limiters'
// look-ahead held the audio from before the bypass, which has already left through the bypass.
TEST (BypassLatency, LeavingABypassReplaysNothingFromBeforeIt)
{
    for (auto mode : { Mode::hostBypass, Mode::masterBypass })
    {
        for (bool limiter : { false, true })
        {
            PluginRun run (48000.0, 512);
            setParameter (run.p, "master_limit", limiter ? 1.0f : 0.0f);
            run.play (Mode::normal, 40, Signal::noise, 0.8f);
            run.play (mode, 4, Signal::noise, 0.8f);
            const size_t start = run.play (Mode::normal, 4, Signal::silence);

            EXPECT_EQ (run.peak (start, run.out[0].size()), 0.0f)
                << (mode == Mode::hostBypass ? "host bypass" : "master bypass") << (limiter ? ", limiter on" : "");

            // and audio coming in afterwards comes out at the reported latency
            const size_t next = run.play (Mode::normal, 2, Signal::dc);
            const int latency = run.p.getLatencySamples();
            EXPECT_EQ (run.peak (next, next + (size_t) latency), 0.0f);
            EXPECT_GT (run.peak (next + (size_t) latency, next + (size_t) latency + 1), 0.0f);
        }
    }
}

// The reported latency is the delay of the path: 220 samples, 440 while the master limiter is on,
// updated when the switch moves, also when the host automates it from its audio thread.
TEST (BypassLatency, ReportedLatencyFollowsTheMasterLimiter)
{
    for (bool fromAudioThread : { false, true })
    {
        PluginRun run (96000.0, 1024);
        run.play (Mode::normal, 40, Signal::silence); // past the construction glides

        for (float limit : { 1.0f, 0.0f, 1.0f })
        {
            const int expected = limit > 0.0f ? 440 : 220;

            if (fromAudioThread)
            {
                std::thread automation ([&] { setParameter (run.p, "master_limit", limit); });
                automation.join();
                EXPECT_TRUE (velktest::pumpUntil ([&] { return run.p.getLatencySamples() == expected; }));
            }
            else
            {
                setParameter (run.p, "master_limit", limit);
            }

            ASSERT_EQ (run.p.getLatencySamples(), expected) << (fromAudioThread ? "automation" : "message thread");

            // a click after silence leaves the path exactly that late
            run.play (Mode::normal, 2, Signal::silence);
            juce::AudioBuffer<float> b (2, 1024);
            b.clear();
            b.setSample (0, 0, 0.5f);
            b.setSample (1, 0, 0.5f);
            run.p.processBlock (b, run.midi);

            for (int i = 0; i < expected; ++i)
                ASSERT_EQ (b.getSample (0, i), 0.0f) << expected << ": " << i;
            EXPECT_NE (b.getSample (0, expected), 0.0f) << expected;
        }
    }
}

namespace
{
    constexpr double ceilingRates[] = { 44100.0, 48000.0, 96000.0, 192000.0 };

    // Silence, then a 1 kHz sine at +6 dB from one sample to the next.
    float stepSample (int i, int stepAt, double rate)
    {
        return i < stepAt ? 0.0f : 2.0f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (i - stepAt) / rate);
    }
}

// A band with its limit switch on keeps a sudden +6 dB sine under its ceiling at every rate
// (before, the 5 ms attack outlasted the 220-sample look-ahead above 44.1 kHz).
TEST (LimiterCeiling, BandLimiterHoldsItsCeilingAtEveryRate)
{
    for (double rate : ceilingRates)
    {
        VelkVORNIX_BandSignalProcessor band (1);
        for (auto id : { "midband_input", "midband_width", "midband_pan", "midband_output" })
            band.parameterChanged (id, 0.5f); // the defaults, as the engine hands them on
        band.parameterChanged ("midband_limit", 1.0f);
        band.prepareToPlay (rate, 512);

        juce::MidiBuffer midi;
        juce::AudioBuffer<float> b (2, 512);
        const int stepAt = (int) (1.5 * rate) + 100; // after the ceiling's glide and the release that follows
        float peak = 0.0f;

        for (int start = 0; start < stepAt + (int) (0.2 * rate); start += 512)
        {
            for (int i = 0; i < 512; ++i)
                b.setSample (0, i, stepSample (start + i, stepAt, rate));
            b.copyFrom (1, 0, b, 0, 0, 512);
            band.processSignal (b, midi, 512);
            peak = std::max (peak, b.getMagnitude (0, 512));
        }

        EXPECT_LE (peak, ceiling * 1.01f) << rate;
        EXPECT_GT (peak, ceiling * 0.95f) << rate; // limited, not squashed
        EXPECT_EQ (band.getLimiter().lookAhead, 220) << rate;
    }
}

// The master limiter keeps the same step, and a 2.0 spike out of silence after it, under its
// ceiling at every rate: never over full scale.
TEST (LimiterCeiling, MasterLimiterHoldsItsCeilingAtEveryRate)
{
    for (double rate : ceilingRates)
    {
        VelkvornixAudioProcessor p;
        p.prepareToPlay (rate, 512);
        setParameter (p, "master_limit", 1.0f);

        juce::MidiBuffer midi;
        juce::AudioBuffer<float> b (2, 512);
        const int stepAt = (int) (1.5 * rate) + 100;      // after the construction glides and releases
        const int stepEnd = stepAt + (int) (0.2 * rate);
        const int spikeAt = stepEnd + (int) (1.5 * rate); // the gain is back at the ceiling by then
        float peak = 0.0f;

        for (int start = 0; start < spikeAt + (int) (0.1 * rate); start += 512)
        {
            for (int i = 0; i < 512; ++i)
            {
                const int t = start + i;
                b.setSample (0, i, t == spikeAt ? 2.0f : t < stepEnd ? stepSample (t, stepAt, rate) : 0.0f);
            }
            b.copyFrom (1, 0, b, 0, 0, 512);
            p.processBlock (b, midi);
            peak = std::max (peak, b.getMagnitude (0, 512));
        }

        EXPECT_LE (peak, ceiling * 1.01f) << rate;
        EXPECT_GT (peak, ceiling * 0.95f) << rate;
        EXPECT_EQ (p.getLatencySamples(), 440) << rate;
    }
}

namespace
{
    enum class Loud { noise, noiseWithSpikes, spike };

    // Gaussian noise of +40 dBFS RMS (sparse peaks up to about +52 dBFS); noise at +6 dBFS with
    // spikes of +16 to +18 dBFS every 50 to 300 samples; or one 2.0 spike out of silence. The
    // channels differ, so the limiters' stereo link is exercised too.
    struct LoudSource
    {
        Loud kind;
        juce::Random random { 29 };
        int t = 0, nextSpike = 100;

        void fill (juce::AudioBuffer<float>& b)
        {
            for (int i = 0; i < b.getNumSamples(); ++i, ++t)
                for (int ch = 0; ch < 2; ++ch)
                {
                    float v = 0.0f;
                    if (kind == Loud::noise)
                    {
                        const float u = 1.0f - random.nextFloat();
                        v = 100.0f * std::sqrt (-2.0f * std::log (u)) * std::cos (juce::MathConstants<float>::twoPi * random.nextFloat());
                    }
                    else if (kind == Loud::noiseWithSpikes)
                    {
                        v = 2.0f * (2.0f * random.nextFloat() - 1.0f);
                        if (t == nextSpike && ch == (t & 1))
                        {
                            v = (random.nextBool() ? 6.0f : -6.0f) * (1.0f + 0.33f * random.nextFloat());
                            nextSpike += 50 + random.nextInt (250);
                        }
                    }
                    else if (t == 1000 && ch == 0)
                    {
                        v = 2.0f;
                    }
                    b.setSample (ch, i, v);
                }
        }
    };

    // Output peak of 12000 samples of loud input in 64-sample blocks, after 30 blocks of silence
    // (longer than the band's ceiling glide and the processor's fade-in).
    template <typename Process>
    float loudPeak (Loud kind, Process&& process)
    {
        juce::AudioBuffer<float> b (2, 64);
        LoudSource source { kind };
        float peak = 0.0f;

        for (int k = 0; k < 30; ++k)
        {
            b.clear();
            process (b);
        }

        while (source.t < 12000)
        {
            source.fill (b);
            process (b);
            peak = std::max ({ peak, b.getMagnitude (0, 0, 64), b.getMagnitude (1, 0, 64) });
        }

        return peak;
    }
}

// Loud material with peaks of many sizes: every peak still in the look-ahead is held, not only
// the ones that came in since the hold last restarted, so neither limiter lets a later, smaller
// peak through. One processor and one band per rate take the inputs from quiet to loud, so the
// gain left from one input never holds down the next.
TEST (LimiterCeiling, LoudInputStaysAtTheCeilingAtEveryRate)
{
    for (double rate : { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0 })
    {
        VelkvornixAudioProcessor p;
        p.prepareToPlay (rate, 64);
        setParameter (p, "master_limit", 1.0f);
        juce::MidiBuffer midi;

        VelkVORNIX_BandSignalProcessor band (1);
        for (auto id : { "midband_input", "midband_width", "midband_pan", "midband_output" })
            band.parameterChanged (id, 0.5f);
        band.parameterChanged ("midband_limit", 1.0f);
        band.prepareToPlay (rate, 64);

        for (auto kind : { Loud::spike, Loud::noiseWithSpikes, Loud::noise })
        {
            const char* name = kind == Loud::noise ? "+40 dBFS noise" : kind == Loud::noiseWithSpikes ? "noise with spikes" : "one spike";
            const float master = loudPeak (kind, [&] (juce::AudioBuffer<float>& b) { p.processBlock (b, midi); });
            const float bandPeak = loudPeak (kind, [&] (juce::AudioBuffer<float>& b) { band.processSignal (b, midi, 64); });

            for (auto [limiter, peak] : { std::pair { "master", master }, std::pair { "band", bandPeak } })
            {
                EXPECT_LE (peak, ceiling * 1.01f) << limiter << ", " << rate << " Hz, " << name;
                EXPECT_GT (peak, ceiling * 0.95f) << limiter << ", " << rate << " Hz, " << name; // limited, not squashed
            }
        }
    }
}
