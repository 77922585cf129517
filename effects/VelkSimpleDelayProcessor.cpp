/*
 * Runs two DelayCore objects, one per channel, each built from the sample rate and a flag that is
 * true only for channel 0. Every control index reaches both cores alike, and each block runs
 * channel 0 and channel 1 through their own core.
 */
#include "effects/VelkSimpleDelayProcessor.h"

VelkSimpleDelayProcessor::VelkSimpleDelayProcessor() = default;

VelkSimpleDelayProcessor::~VelkSimpleDelayProcessor() = default;

std::unique_ptr<DelayCore> VelkSimpleDelayProcessor::createCore (int channel, float rate) const
{
    return std::make_unique<DelayCore> (channel == 0, rate);
}

void VelkSimpleDelayProcessor::setControl (int index, float value)
{
    forEachCore ([index, value] (DelayCore& core)
    {
        switch (index)
        {
            case 0: core.setTimeKnob (value); break;
            case 1: core.setFeedbackKnob (value); break;
            case 2: core.setDampingKnob (value); break;
            case 3: core.setPanKnob (value); break;
            case 4: core.setLevelKnob (value); break;
            // Sync is on for any value above 0.
            case 5: core.setSync (value > 0.0f); break;
            default: break;
        }
    });
}

void VelkSimpleDelayProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore (0)->process (buffer.getWritePointer (0), numSamples);
    getCore (1)->process (buffer.getWritePointer (1), numSamples);
}
