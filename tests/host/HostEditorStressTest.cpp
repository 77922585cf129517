#include <gtest/gtest.h>
#include "AudioThreadLoop.h"
#include "GuiTestHelpers.h"
#include "HostHarness.h"
#include "TestHelpers.h"

// The built bundle as a host drives it: blocks with random automation run on an audio thread of
// the host's, while the host's message thread opens, resizes and closes the plug-in's view and
// saves and restores its state. Until a view is open, JUCE's VST3 client runs the plug-in's
// messages on a thread of its own, beside the host's calls. Seeded and counted, so a failure repeats.
namespace
{
    // The host's queue (effect types, mutes and solos, anything but the master bypass and the
    // in/out lock), then the block.
    velktest::AudioThreadLoop::Process hostBlock (juce::AudioPluginInstance& instance)
    {
        return [&instance, params = velkhost::ownParameters (instance)] (juce::AudioBuffer<float>& block, juce::Random& random)
        {
            for (int n = random.nextInt (3); --n >= 0;)
            {
                const int band = random.nextInt (3);
                switch (random.nextInt (3))
                {
                    case 0:  params[velkhost::slotTypeRow (band, 1 + random.nextInt (5))]->setValue (velkhost::typeValue (random.nextInt (29))); break;
                    case 1:  params[random.nextBool() ? velkhost::bandMuteRow (band) : velkhost::bandSoloRow (band)]->setValue (random.nextBool() ? 1.0f : 0.0f); break;
                    default: params[random.nextInt (207)]->setValue (random.nextFloat()); break;
                }
            }

            juce::MidiBuffer midi;
            instance.processBlock (block, midi);
        };
    }
}

TEST (HostEditor, ReopenedResizedAndRestoredWhileAutomationRuns)
{
    velktest::ScopedTempHome home;
    auto instance = velkhost::load (48000.0, 512);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 512);

    juce::MemoryBlock state;
    instance->getStateInformation (state);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Random random (20240611);
    int opened = 0;

    {
        velktest::AudioThreadLoop audio (512, [] (juce::Random& random) { return 64 << random.nextInt (4); }, hostBlock (*instance));

        for (int step = 0; step < 120; ++step)
        {
            SCOPED_TRACE (step);
            ASSERT_TRUE (audio.waitForBlocks (step / 2)) << "the audio thread stalled";

            switch (random.nextInt (8))
            {
                case 0:
                case 1:
                    if (editor == nullptr)
                    {
                        editor = velkhost::openEditor (*instance);
                        ASSERT_NE (editor, nullptr);
                        ++opened;
                    }
                    else
                    {
                        editor.reset();
                    }
                    break;

                case 2:
                    if (editor != nullptr)
                        editor->setSize (400 + random.nextInt (1000), 250 + random.nextInt (700));
                    break;

                case 3:
                    instance->getStateInformation (state);
                    break;

                case 4:
                    instance->setStateInformation (state.getData(), (int) state.getSize());
                    break;

                default:
                    velktest::pumpMessages (random.nextInt (10));
                    break;
            }
        }

        editor.reset();
        audio.stop();
        EXPECT_GT (audio.blocks.load(), 50);
        EXPECT_EQ (audio.nonFiniteBlocks.load(), 0);
    }

    EXPECT_GT (opened, 10);

    // Once the plug-in has settled, a state it gives back restores it exactly, with a view open.
    velktest::pumpMessages (400);
    instance->getStateInformation (state);
    editor = velkhost::openEditor (*instance);
    ASSERT_NE (editor, nullptr);
    velktest::pumpMessages (100);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    velktest::pumpMessages (400);

    juce::MemoryBlock again;
    instance->getStateInformation (again);
    EXPECT_TRUE (again == state);

    editor.reset();
    velktest::pumpMessages (100);
    instance.reset();
}
