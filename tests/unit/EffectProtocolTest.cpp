// The plumbing every effect shares, called on the effects of a slot directly (the slot itself
// never hands an effect an unusable rate): rate handling, block sizes, ignored control indexes
// and controls before initialise.

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "engine/EffectTypes.h"
#include "effects/VelkSimpleDelayProcessor.h"
#include "effects/VelkEnvDelayProcessor.h"
#include "effects/VelkPingPongDelayProcessor.h"
#include "effects/VelkReverbProcessor.h"
#include "effects/VelkChorusProcessor.h"
#include "effects/VelkFlangerProcessor.h"
#include "effects/VelkPhaserProcessor.h"
#include "effects/VelkCombProcessor.h"
#include "effects/VelkTremoloPanProcessor.h"
#include "effects/VelkRndPannerProcessor.h"
#include "effects/VelkRingModProcessor.h"
#include "effects/VelkVowelProcessor.h"
#include "effects/VelkFreqShifterProcessor.h"
#include "effects/VelkPitchShifterProcessor.h"
#include "effects/VelkFoldBackerProcessor.h"
#include "effects/VelkLofiProcessor.h"
#include "effects/VelkOverDriveProcessor.h"
#include "effects/VelkCompressorProcessor.h"
#include "effects/VelkEnvShaperProcessor.h"
#include "effects/VelkGateProcessor.h"
#include "effects/VelkReverseDelayProcessor.h"
#include "effects/VelkMTapDelayProcessor.h"

namespace
{
    // Fills every channel with uniform noise in plus or minus 0.2 from the given generator, so a
    // fixed seed repeats the same input.
    void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, 0.2f * (2.0f * random.nextFloat() - 1.0f));
    }

    // False as soon as any sample in any channel is NaN or Inf.
    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;
        return true;
    }
}

TEST (EffectProtocol, UnusableRatesKeepTheRateAndTheLargestBlockFollowsTheHost)
{
    // The slot only provides one effect of each type, whose methods are called directly so that
    // unusable rates reach it.
    VelkVORNIX_FxSlotProcessor slot (0, 0, false);
    const double unusable[] = { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0, -44100.0 };
    juce::Random random (3);
    juce::MidiBuffer midi;

    for (int type = velk::fxDelay; type < velk::numEffectTypes; ++type)
    {
        SCOPED_TRACE (velk::effectTypeNames[type]);
        auto* fx = slot.getEffect (type);

        // A usable 48 kHz first gives the rate that the unusable ones must keep.
        fx->prepareToPlay (48000.0, 256);

        for (double rate : unusable)
        {
            // Each unusable rate leaves both the float field and getSampleRate at 48 kHz, yet the
            // block size of 300 is still taken.
            fx->prepareToPlay (rate, 300);
            EXPECT_EQ (fx->sampleRate, 48000.0f);
            EXPECT_EQ (fx->getSampleRate(), 48000.0);
            EXPECT_EQ (fx->largestBlock, 300);
        }

        fx->prepareToPlay (96000.0, 64); // smaller: followed down
        EXPECT_EQ (fx->sampleRate, 96000.0f);
        EXPECT_EQ (fx->largestBlock, 64);

        // A block longer than any before grows the buffers first and is processed whole.
        juce::AudioBuffer<float> block (2, 2048);
        fillNoise (block, random);
        // 2048 is larger than the last prepared size of 64.
        fx->processSignal (block, midi, 2048);
        EXPECT_EQ (fx->largestBlock, 2048);
        EXPECT_TRUE (allFinite (block));
    }
}

TEST (EffectProtocol, IndexesWithoutAControlChangeNothing)
{
    for (int type = velk::fxDelay; type < velk::numEffectTypes; ++type)
    {
        if (type == velk::fxRandomPan)
            continue; // draws from a random seed: two instances never agree

        SCOPED_TRACE (velk::effectTypeNames[type]);
        std::vector<float> outputs[2];

        // Two runs are set up the same way and fed the same seed 11 noise; only run 1 also sends
        // values to -1, 9 and 100, which no control has.
        for (int run = 0; run < 2; ++run)
        {
            VelkVORNIX_FxSlotProcessor slot (0, 0, false);
            slot.prepareToPlay (44100.0, 512);
            slot.parameterChanged (slot.typeID, (float) type);
            // All controls at 0.6 in both runs, buttons included.
            for (int p = 0; p < VelkVORNIX_FxSlotProcessor::numControls; ++p)
                slot.parameterChanged (slot.controlIDs[p], 0.6f);

            if (run == 1)
                for (int index : { -1, 9, 100 })
                    slot.getEffect (type)->setParameter (index, 0.05f);

            juce::Random random (11);
            juce::MidiBuffer midi;
            juce::AudioBuffer<float> block (2, 512);

            for (int b = 0; b < 20; ++b)
            {
                fillNoise (block, random);
                slot.processSignal (block, midi, 512);
                for (int ch = 0; ch < 2; ++ch)
                    outputs[run].insert (outputs[run].end(), block.getReadPointer (ch), block.getReadPointer (ch) + 512);
            }
        }

        ASSERT_EQ (outputs[0].size(), outputs[1].size());
        // memcmp compares raw bits, so any difference in state that reaches the output, even in
        // the last bit, fails.
        EXPECT_EQ (std::memcmp (outputs[0].data(), outputs[1].data(), outputs[0].size() * sizeof (float)), 0);
    }
}

// Before initialise an effect has no cores: controls, resets and blocks change nothing.
TEST (EffectProtocol, BeforeInitialiseEverythingIsIgnored)
{
    // Each effect is built directly rather than through a slot, so none has been initialised.
    const std::vector<std::function<std::unique_ptr<VelkFxProcessorBase>()>> makers = {
        [] { return std::make_unique<VelkSimpleDelayProcessor>(); },
        [] { return std::make_unique<VelkEnvDelayProcessor>(); },
        [] { return std::make_unique<VelkPingPongDelayProcessor>(); },
        [] { return std::make_unique<VelkReverbProcessor>(); },
        [] { return std::make_unique<VelkChorusProcessor>(); },
        [] { return std::make_unique<VelkFlangerProcessor>(); },
        [] { return std::make_unique<VelkPhaserProcessor>(); },
        [] { return std::make_unique<VelkCombProcessor>(); },
        [] { return std::make_unique<VelkTremoloPanProcessor>(); },
        [] { return std::make_unique<VelkRndPannerProcessor>(); },
        [] { return std::make_unique<VelkRingModProcessor>(); },
        [] { return std::make_unique<VelkVowelProcessor>(); },
        [] { return std::make_unique<VelkFreqShifterProcessor>(); },
        [] { return std::make_unique<VelkPitchShifterProcessor>(); },
        [] { return std::make_unique<VelkFoldBackerProcessor>(); },
        [] { return std::make_unique<VelkLofiProcessor>(); },
        [] { return std::make_unique<VelkOverDriveProcessor>(); },
        [] { return std::make_unique<VelkCompressorProcessor>(); },
        [] { return std::make_unique<VelkEnvShaperProcessor>(); },
        [] { return std::make_unique<VelkGateProcessor>(); },
        [] { return std::make_unique<VelkReverseDelayProcessor>(); },
        [] { return std::make_unique<VelkMTapDelayProcessor>(); },
    };

    juce::Random random (5);
    juce::MidiBuffer midi;

    for (size_t i = 0; i < makers.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto fx = makers[i]();

        // Controls at 1, reset and prepareToPlay all come before the block; the test expects none
        // of them to initialise the effect.
        for (int p = 0; p < VelkVORNIX_FxSlotProcessor::numControls; ++p)
            fx->setParameter (p, 1.0f);
        fx->reset();
        fx->prepareToPlay (48000.0, 1024);

        juce::AudioBuffer<float> block (2, 1024);
        fillNoise (block, random);
        // A copy of the input to compare the processed block against bit for bit.
        juce::AudioBuffer<float> input (block);
        fx->processSignal (block, midi, 1024);

        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (block.getReadPointer (ch), input.getReadPointer (ch), 1024 * sizeof (float)), 0);
    }
}
