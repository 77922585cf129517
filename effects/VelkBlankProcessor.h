/*
 * Leaves every buffer as it is and ignores controls, reset and initialise.
 */
#pragma once

#include "engine/VelkFxProcessorBase.h"

// Effect type 0, "None": the audio passes untouched.
class VelkBlankProcessor : public VelkFxProcessorBase
{
public:
    VelkBlankProcessor() = default;

    void initialise() override {}
    void reset() override {}
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int, float) override {}
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    void processSignal (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

    // Only reports a two-in, two-out layout at the host's rate and block size.
    void prepareToPlay (double rate, int blockSize) override { setPlayConfigDetails (2, 2, rate, blockSize); }
};
