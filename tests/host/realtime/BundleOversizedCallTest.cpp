// A host that calls process with more samples than it announced in setupProcessing: the bundle
// processes the call in pieces of the announced size, exactly as if the host had made one call
// per piece, writes nothing outside the host's and its own buffers (ctest runs this file under
// valgrind as well) and allocates nothing on the way. With no size announced, it refuses.

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>
#include "AllocationCounter.h"
#include "AudioBlocks.h"
#include "HostHarness.h"
#include "Vst3ProcessCalls.h"


namespace
{
    using namespace Steinberg;
    using namespace velkvst3;

    constexpr double sampleRate = 48000.0;
    constexpr int announced = 4096;
    constexpr int warmUp = 512; // the first call is free to set things up

    // Host automation across the whole signal: a point's offset counts from the signal's start.
    struct Point
    {
        int at;
        double value;
    };

    // One instance with a host's process call around it.
    class Rig
    {
    public:
        Rig (int inputChannels, int maxSamplesPerBlock)
            : plugin (velkhost::load (sampleRate, maxSamplesPerBlock))
        {
            if (plugin == nullptr)
                return;

            plugin->releaseResources();
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputChannels));
            layout.outputBuses.add (juce::AudioChannelSet::stereo());
            if (! plugin->setBusesLayout (layout))
                return;
            plugin->prepareToPlay (sampleRate, maxSamplesPerBlock); // sets the client up, starts processing

            processor = audioProcessorOf (*plugin);
            masterOutput = vstIdOf (plugin->getParameters()[velkhost::masterOutputRow]);
            lowMidFrequency = vstIdOf (plugin->getParameters()[velkhost::lowMidFreqRow]);
        }

        bool ready() const { return processor != nullptr; }

        // One call for samples [start, start + n) of in, written to the same stretch of out.
        tresult call (juce::AudioBuffer<float>& in, juce::AudioBuffer<float>& out, int start, int n,
                      const std::vector<Point>& masterOutputPoints = {}, const std::vector<Point>& lowMidPoints = {})
        {
            float* inPointers[2] {};
            float* outPointers[2] {};
            for (int ch = 0; ch < in.getNumChannels(); ++ch)
                inPointers[ch] = in.getWritePointer (ch) + start;
            for (int ch = 0; ch < out.getNumChannels(); ++ch)
                outPointers[ch] = out.getWritePointer (ch) + start;

            Vst::AudioBusBuffers inputBus {}, outputBus {};
            inputBus.numChannels = in.getNumChannels();
            inputBus.channelBuffers32 = inPointers;
            outputBus.numChannels = out.getNumChannels();
            outputBus.channelBuffers32 = outPointers;

            auto context = playingContext (sampleRate, start);

            changes.clear();
            for (const auto& [id, points] : { std::pair { masterOutput, &masterOutputPoints }, std::pair { lowMidFrequency, &lowMidPoints } })
                for (const auto& p : *points)
                    if (p.at >= start && p.at < start + n)
                        changes.add (id, p.value, p.at - start);

            auto data = processData (inputBus, outputBus, changes, context);
            data.numSamples = n;

            const auto result = processor->process (data);
            lastSilenceFlags = outputBus.silenceFlags;
            return result;
        }

        std::unique_ptr<juce::AudioPluginInstance> plugin;
        Vst::IAudioProcessor* processor = nullptr;
        uint64 lastSilenceFlags = 0;

    private:
        Vst::ParamID masterOutput = 0, lowMidFrequency = 0;
        ParameterChanges changes;
    };

    int firstDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
            for (int ch = 0; ch < a.getNumChannels(); ++ch)
                if (std::memcmp (a.getReadPointer (ch, i), b.getReadPointer (ch, i), sizeof (float)) != 0)
                    return i;
        return -1;
    }
}

TEST (HostRealtime, ACallLongerThanAnnouncedIsProcessedAsCallsOfTheAnnouncedSize)
{
    // One after another on the same instance, after a warm-up call.
    struct LongCall
    {
        const char* name;
        int numSamples;
    };

    const LongCall longCalls[] = {
        { "twice", 2 * announced },
        { "three times", 3 * announced },
        { "one more", announced + 1 },
    };

    for (const int inputChannels : { 2, 1 })
    {
        SCOPED_TRACE (inputChannels == 2 ? "stereo" : "mono input");

        int total = warmUp;
        for (const auto& c : longCalls)
            total += c.numSamples;

        juce::AudioBuffer<float> in (inputChannels, total);
        juce::Random random (11);
        velktest::fillNoise (in, 0, total, random, 0.25f);

        // Automation in every piece of each long call, some points just before a piece's end and
        // some just after: each piece must take only what a call ending there would have taken.
        // (The warm-up's own points set up what a parameter change needs on the thread the first
        // time.)
        std::vector<Point> masterOutputPoints { { 10, 0.6 } }, lowMidPoints { { 10, 0.4 } };
        for (int start = warmUp, k = 0; k < (int) std::size (longCalls); start += longCalls[k++].numSamples)
        {
            const auto n = longCalls[k].numSamples;
            masterOutputPoints.insert (masterOutputPoints.end(), { { start + 100, 0.3 }, { start + n / 2, 0.8 }, { start + n - 1, 0.45 } });
            lowMidPoints.insert (lowMidPoints.end(), { { start + announced - 1, 0.2 + 0.1 * k }, { start + announced, 0.7 } });
        }

        // The reference: the same audio and automation in calls of the announced size, split
        // where the long calls start.
        Rig reference (inputChannels, announced);
        ASSERT_TRUE (reference.ready());
        juce::AudioBuffer<float> expected (2, total);
        expected.clear();

        std::thread ([&]
        {
            EXPECT_EQ (reference.call (in, expected, 0, warmUp, masterOutputPoints, lowMidPoints), kResultOk);

            for (int start = warmUp, k = 0; k < (int) std::size (longCalls); start += longCalls[k++].numSamples)
                for (int s = start; s < start + longCalls[k].numSamples; s += announced)
                    EXPECT_EQ (reference.call (in, expected, s, std::min (announced, start + longCalls[k].numSamples - s),
                                               masterOutputPoints, lowMidPoints), kResultOk);
        }).join();

        Rig rig (inputChannels, announced);
        ASSERT_TRUE (rig.ready());
        juce::AudioBuffer<float> out (2, total);
        out.clear();

        std::thread ([&]
        {
            EXPECT_EQ (rig.call (in, out, 0, warmUp, masterOutputPoints, lowMidPoints), kResultOk);

            for (int start = warmUp, k = 0; k < (int) std::size (longCalls); start += longCalls[k++].numSamples)
            {
                SCOPED_TRACE (longCalls[k].name);

                velkalloc::ScopedThreadCounter counter;
                EXPECT_EQ (rig.call (in, out, start, longCalls[k].numSamples, masterOutputPoints, lowMidPoints), kResultOk);
                const auto allocations = counter.count();

                EXPECT_EQ (allocations, 0) << "the first allocation's call stack is on standard error";
                if (allocations > 0)
                    counter.printFirstStack();

                EXPECT_GT (out.getMagnitude (start + longCalls[k].numSamples - 1, 1), 0.0f) << "audio reached the call's last sample";
            }
        }).join();

        EXPECT_EQ (velktest::firstNonFinite (out, 0, total), -1);
        EXPECT_EQ (firstDifference (out, expected), -1) << "first sample that differs from calls of the announced size";

        rig.plugin.reset(); // a write out of bounds shows here, if not before
        reference.plugin.reset();
    }
}

TEST (HostRealtime, ACallWithNoBlockSizeToGoByIsRefusedWithSilence)
{
    struct Case
    {
        const char* name;
        int maxSamplesPerBlock;
        int numSamples;
        bool cleared; // the host's output is silenced (a negative count has nothing to clear)
    };

    const Case cases[] = {
        { "none announced", 0, 256, true },
        { "negative count", announced, -1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        Rig rig (2, c.maxSamplesPerBlock);
        ASSERT_TRUE (rig.ready());

        juce::AudioBuffer<float> in (2, 256), out (2, 256);
        juce::Random random (5);
        velktest::fillNoise (in, 0, 256, random);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (out.getWritePointer (ch), 1.0f, 256);

        tresult result = kResultOk;
        std::thread ([&] { result = rig.call (in, out, 0, c.numSamples); }).join();

        EXPECT_EQ (result, kResultFalse);
        EXPECT_EQ (rig.lastSilenceFlags, 3u);
        EXPECT_EQ (out.getMagnitude (0, 256), c.cleared ? 0.0f : 1.0f);
        EXPECT_EQ (velktest::firstNonFinite (out, 0, 256), -1);
    }
}
