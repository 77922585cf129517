/*
 * Runs every unit test under Google Test, with JUCE's GUI support initialised for their whole run.
 */
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "XSetup.h"

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    prepareXForTests();
    // The initialiser lives until main returns, so it outlasts every test.
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
