#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include "AudioBlocks.h"

namespace velktest
{
    // A host's audio thread for stress tests: until stopped, it takes a block of noise of the
    // size that blockSize picks, hands it to process (which queues automation and runs the
    // block), and counts the blocks and those with a sample that is not finite. Seeded. A block
    // about every millisecond: faster than real time, but not so fast that the message thread
    // does nothing but answer the attachments' update requests.
    class AudioThreadLoop
    {
    public:
        using BlockSize = std::function<int (juce::Random&)>;
        using Process = std::function<void (juce::AudioBuffer<float>&, juce::Random&)>;

        AudioThreadLoop (int maxBlockSize, BlockSize blockSizeToUse, Process processToUse)
            : storage (2, maxBlockSize), blockSize (std::move (blockSizeToUse)), process (std::move (processToUse)),
              thread ([this] { run(); })
        {
        }

        ~AudioThreadLoop() { stop(); }

        void stop()
        {
            running = false;
            if (thread.joinable())
                thread.join();
        }

        // Waits until the thread has run this many blocks in all; false if it has not within the
        // time-out. A test that waits for it now and then keeps its steps and the blocks in step,
        // however the machine shares its cores between them.
        bool waitForBlocks (int count, int timeoutMs = 30000)
        {
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

            while (blocks.load() < count)
            {
                if (std::chrono::steady_clock::now() > end)
                    return false;

                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }

            return true;
        }

        std::atomic<int> blocks { 0 }, nonFiniteBlocks { 0 };

    private:
        void run()
        {
            juce::Random random (4711);

            while (running)
            {
                const int numSamples = juce::jlimit (1, storage.getNumSamples(), blockSize (random));
                float* channels[] = { storage.getWritePointer (0), storage.getWritePointer (1) };
                juce::AudioBuffer<float> block (channels, 2, numSamples);

                fillNoise (block, 0, numSamples, random, 0.3f);
                process (block, random);

                if (firstNonFinite (block, 0, numSamples) >= 0)
                    ++nonFiniteBlocks;

                ++blocks;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        }

        juce::AudioBuffer<float> storage;
        BlockSize blockSize;
        Process process;
        std::atomic<bool> running { true };
        std::thread thread;
    };
}
