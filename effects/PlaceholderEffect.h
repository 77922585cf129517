#pragma once

#include "engine/VelkFxProcessorBase.h"

// Stand-in for an effect whose DSP is not written yet: follows the effect protocol and passes
// the audio through.
class PlaceholderEffect : public VelkFxProcessorBase
{
public:
    void initialise() override
    {
        sampleRate = currentRateOrDefault();
        largestBlock = 0;
        tempo = 120.0f;
    }

    void prepareToPlay (double rate, int blockSize) override
    {
        if (isUsableRate (rate))
            sampleRate = (float) rate;
        largestBlock = blockSize;
        setPlayConfigDetails (2, 2, sampleRate, blockSize);
    }

    void reset() override {}

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int, float) override {}
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>&, juce::MidiBuffer&, int numSamples) override
    {
        largestBlock = juce::jmax (largestBlock, numSamples);
    }
};
