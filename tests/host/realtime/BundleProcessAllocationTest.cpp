// The bundle's process call, as a VST3 host makes it, does not touch the heap: JUCE's VST3 client
// around the plug-in included (buffer remapping, parameter queues, its own bypass). The calls go
// straight to the bundle's IAudioProcessor from a thread of their own, as a host's audio thread,
// so JUCE's hosting side of this program is not measured; allocations are counted on that thread
// only (support/AllocationCounter.cpp replaces this program's heap functions).

#include <gtest/gtest.h>
#include <cmath>
#include <thread>
#include <vector>
#include "AllocationCounter.h"
#include "HostHarness.h"
#include "Vst3ProcessCalls.h"


namespace
{
    using namespace Steinberg;
    using namespace velkvst3;

    constexpr double sampleRate = 48000.0;
    constexpr int maxBlock = 512;
    constexpr int blockCycle[] = { 512, 128, 1, 37, 0, 500, 256, 511 };

    struct Case
    {
        const char* name;
        int inputChannels;
        int32 processMode;
        bool automation;     // host automation in every call
        bool clientBypass;   // the bypass the VST3 client adds switches on and off
    };

    const Case cases[] = {
        { "stereo", 2, Vst::kRealtime, false, false },
        { "mono input", 1, Vst::kRealtime, false, false },
        { "offline", 2, Vst::kOffline, false, false },
        { "automation", 2, Vst::kRealtime, true, false },
        { "client bypass", 2, Vst::kRealtime, false, true },
    };
}

TEST (HostRealtime, TheBundlesProcessCallAllocatesNothing)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        auto plugin = velkhost::load (sampleRate, maxBlock);
        ASSERT_NE (plugin, nullptr);

        plugin->releaseResources();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (c.inputChannels));
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        ASSERT_TRUE (plugin->setBusesLayout (layout));
        plugin->prepareToPlay (sampleRate, maxBlock); // sets the client up and starts processing

        auto* processor = audioProcessorOf (*plugin);
        ASSERT_NE (processor, nullptr);

        const auto params = plugin->getParameters();
        const Vst::ParamID masterOutput = vstIdOf (params[velkhost::masterOutputRow]);
        const Vst::ParamID lowMidFrequency = vstIdOf (params[velkhost::lowMidFreqRow]);
        const Vst::ParamID clientBypass = vstIdOf (params[velkhost::numParameters]);
        ASSERT_EQ (params[velkhost::numParameters]->getName (64), "Bypass");

        std::vector<float> in[2], out[2];
        float* inPointers[2];
        float* outPointers[2];
        for (int ch = 0; ch < 2; ++ch)
        {
            in[ch].assign ((size_t) maxBlock, 0.0f);
            out[ch].assign ((size_t) maxBlock, 0.0f);
            inPointers[ch] = in[ch].data();
            outPointers[ch] = out[ch].data();
        }

        Vst::AudioBusBuffers inputBus {}, outputBus {};
        inputBus.numChannels = c.inputChannels;
        inputBus.channelBuffers32 = inPointers;
        outputBus.numChannels = 2;
        outputBus.channelBuffers32 = outPointers;

        auto context = playingContext (sampleRate);
        ParameterChanges changes;
        auto data = processData (inputBus, outputBus, changes, context, c.processMode);

        juce::Random random (3);
        int calls = 0;
        bool allFinite = true;
        double outputEnergy = 0.0;

        const auto call = [&]
        {
            const int n = blockCycle[(size_t) calls % std::size (blockCycle)];

            for (int ch = 0; ch < c.inputChannels; ++ch)
                for (int i = 0; i < n; ++i)
                    in[ch][(size_t) i] = 0.25f * (2.0f * random.nextFloat() - 1.0f);

            changes.clear();
            if (c.automation)
            {
                changes.add (masterOutput, random.nextDouble());
                changes.add (lowMidFrequency, random.nextDouble());
            }
            if (c.clientBypass)
                changes.add (clientBypass, (calls / 3) % 2 == 0 ? 1.0 : 0.0);

            data.numSamples = n;
            context.projectTimeSamples += n;
            context.continousTimeSamples += n;

            const auto result = processor->process (data);
            ++calls;

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    allFinite = allFinite && std::isfinite (out[ch][(size_t) i]);
                    outputEnergy += (double) out[ch][(size_t) i] * out[ch][(size_t) i];
                }

            return result;
        };

        long long allocations = -1;
        tresult firstResult = kResultFalse;

        std::thread audio ([&]
        {
            firstResult = call(); // the first call is free to set things up

            velkalloc::ScopedThreadCounter counter;
            for (int k = 0; k < 200; ++k)
                call();
            allocations = counter.count();

            if (allocations > 0)
                counter.printFirstStack();
        });
        audio.join();

        EXPECT_EQ (firstResult, kResultTrue);
        EXPECT_EQ (allocations, 0) << "the first allocation's call stack is on standard error";
        EXPECT_TRUE (allFinite);
        EXPECT_GT (outputEnergy, 0.0); // audio went through
    }
}
