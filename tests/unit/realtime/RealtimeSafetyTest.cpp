// The audio thread never touches the heap: after the first block, processBlock allocates nothing,
// whatever the patch, and neither do host automation, effect switches and slot-order changes
// arriving between blocks on the audio thread. Allocations are counted on the audio thread only
// (support/AllocationCounter.cpp replaces the heap functions of this program), so the message
// thread's work (construction, patches set through setParameterByIndex, prepareToPlay) is free
// to allocate.

#include <gtest/gtest.h>
#include <atomic>
#include <cctype>
#include <memory>
#include <thread>
#include <vector>
#include "AllocationCounter.h"
#include "VelkPatches.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int maxBlock = 512;
    constexpr int longestBlock = 4096; // room for the longer blocks a host may send later

    // Block sizes up to the prepared size; buffers may only grow for a longer block than any before.
    constexpr int blockCycle[] = { 512, 128, 1, 37, 500, 256, 64, 511 };

    class Instance
    {
    public:
        explicit Instance (const velkpatch::Patch& patch)
        {
            patch.apply (processor);
            processor.prepareToPlay (sampleRate, maxBlock);
        }

        // One block of noise through processBlock, in a buffer that holds exactly the block.
        void process (int numSamples, bool bypassed = false)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                auto* x = storage.getWritePointer (ch);
                for (int i = 0; i < numSamples; ++i)
                    x[i] = 0.5f * (2.0f * random.nextFloat() - 1.0f);
            }

            float* channels[] = { storage.getWritePointer (0), storage.getWritePointer (1) };
            juce::AudioBuffer<float> block (channels, 2, numSamples);

            if (bypassed)
                processor.processBlockBypassed (block, midi);
            else
                processor.processBlock (block, midi);
        }

        VelkvornixAudioProcessor processor;
        juce::AudioBuffer<float> storage { 2, longestBlock };
        juce::MidiBuffer midi;
        juce::Random random { 7 };
    };

    struct AudioThreadResult
    {
        long long allocations = 0;
    };

    // Runs the work on a thread of its own, as a host's audio thread: the first block is free to
    // allocate, everything after it is counted. The call stack of the first allocation goes to
    // standard error.
    template <typename Work>
    AudioThreadResult runOnAudioThread (Instance& instance, Work&& work)
    {
        AudioThreadResult result;

        std::thread audio ([&]
        {
            instance.process (maxBlock);

            velkalloc::ScopedThreadCounter counter;
            work();
            result.allocations = counter.count();

            if (result.allocations > 0)
                counter.printFirstStack();
        });

        audio.join();
        return result;
    }

    std::vector<velkpatch::Patch> patchesUnderTest()
    {
        std::vector<velkpatch::Patch> patches { velkpatch::defaultPatch(), velkpatch::typicalPatch() };

        for (int type = velk::fxNone + 1; type < velk::numEffectTypes; ++type)
        {
            patches.push_back (velkpatch::allSlotsPatch (type));
            patches.push_back (velkpatch::alonePatch (type));
            patches.push_back (velkpatch::alonePatch (type, type % 3, type % 5 + 1));
        }

        return patches;
    }

    class PatchRealtimeSafety : public testing::TestWithParam<velkpatch::Patch> {};
}

namespace velkpatch
{
    void PrintTo (const Patch& patch, std::ostream* out) { *out << patch.name; }
}

TEST_P (PatchRealtimeSafety, BlocksAfterTheFirstAllocateNothing)
{
    Instance instance (GetParam());

    const auto result = runOnAudioThread (instance, [&]
    {
        for (int block = 0; block < 48; ++block)
            instance.process (blockCycle[(size_t) block % std::size (blockCycle)]);
    });

    EXPECT_EQ (result.allocations, 0) << GetParam().name << ": the first allocation's call stack is on standard error";
}

INSTANTIATE_TEST_SUITE_P (Patches, PatchRealtimeSafety, testing::ValuesIn (patchesUnderTest()),
                          [] (const testing::TestParamInfo<velkpatch::Patch>& param)
                          {
                              std::string name = std::to_string (param.index) + "_";
                              for (char c : param.param.name)
                                  if (std::isalnum ((unsigned char) c))
                                      name += c;
                              return name;
                          });

// Host automation arrives on the audio thread between blocks, the way a VST3 host's parameter
// queue reaches the processor: every parameter moves (effect types, on/off switches, band
// bypass and mute, master switches), slot orders change, and the host switches its own bypass.
TEST (RealtimeSafety, AutomationEffectSwitchesAndSlotOrdersAllocateNothing)
{
    Instance instance (velkpatch::typicalPatch());
    auto& processor = instance.processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), ParameterTable::numParameters);

    juce::Random random (42);
    const int slotOrders[] = { 12345, 54321, 31524, 25143, 43215, 15432 };
    const int typeRows[] = { ParameterTable::slotTypeRow (0, 1), ParameterTable::slotTypeRow (1, 3),
                             ParameterTable::slotTypeRow (2, 5), velkpatch::masterTypeRow };
    int nextType = 0;

    const auto result = runOnAudioThread (instance, [&]
    {
        for (int block = 0; block < 400; ++block)
        {
            // a burst of random automation, and every parameter now and then
            const int moves = block % 50 == 0 ? ParameterTable::numParameters : 24;
            for (int m = 0; m < moves; ++m)
            {
                auto* p = parameters[moves == ParameterTable::numParameters ? m : random.nextInt (ParameterTable::numParameters)];
                p->setValueNotifyingHost (random.nextFloat());
            }

            // master bypass and band mutes mostly off, so the effects keep running
            for (int row : { 5, 7, 68, 70, 131, 133, 212 })
                parameters[row]->setValueNotifyingHost (random.nextInt (8) == 0 ? 1.0f : 0.0f);

            // effect switches through every type
            for (int row : typeRows)
                parameters[row]->setValueNotifyingHost ((float) (nextType++ % velk::numEffectTypes) / (float) ParameterTable::numEffectTypeValues);

            if (block % 3 == 0)
                processor.engine->setBandSlotOrder ((block / 3) % 3, slotOrders[(size_t) random.nextInt ((int) std::size (slotOrders))]);

            instance.process (blockCycle[(size_t) block % std::size (blockCycle)], block % 37 == 36);
        }
    });

    EXPECT_EQ (result.allocations, 0) << "the first allocation's call stack is on standard error";
}

// A host that lowers its block size (above 512) and later sends blocks of a size it used before:
// buffers keep the memory they hold, so only a block longer than any before may allocate. Each
// delay fills every slot (their cores once gave memory back when a smaller size arrived).
TEST (RealtimeSafety, BlockSizeLoweredThenRaisedAgainAllocatesNothing)
{
    for (int type : { velk::fxDelay, velk::fxEnvDelay, velk::fxPingPong, velk::fxReverseDelay, velk::fxMTapDelay })
    {
        Instance instance (velkpatch::allSlotsPatch (type));
        instance.processor.prepareToPlay (sampleRate, 2048);

        // the longest block yet: free to grow buffers
        std::thread ([&] { instance.process (2048); }).join();

        instance.processor.prepareToPlay (sampleRate, 1024);

        const auto result = runOnAudioThread (instance, [&]
        {
            for (int n : { 1024, 2048, 700, 2048, 1500 })
                instance.process (n);
        });

        EXPECT_EQ (result.allocations, 0) << velk::effectTypeNames[type] << ": the first allocation's call stack is on standard error";
    }
}

// The counter itself: it must see operator new and the C heap (JUCE's HeapBlock) on its own
// thread, and nothing another thread does, or the tests above would pass for the wrong reason.
TEST (RealtimeSafety, CounterSeesHeapUseOnItsOwnThreadOnly)
{
    std::atomic<bool> go { false }, done { false };
    std::thread other ([&]
    {
        while (! go)
            std::this_thread::yield();
        std::vector<int> v (1000, 1);
        done = v.size() == 1000;
    });

    {
        velkalloc::ScopedThreadCounter counter;

        auto object = std::make_unique<int> (3);
        juce::HeapBlock<float> block (1000);
        juce::AudioBuffer<float> grown (2, 16);
        grown.setSize (2, 100000);
        EXPECT_GE (counter.count(), 3);

        const auto before = counter.count();
        go = true;
        while (! done)
            std::this_thread::yield();
        EXPECT_EQ (counter.count(), before);
    }

    other.join();
}
