/*
 * Runs two ReverseDelayCore objects, one per channel, each given the sample rate. Every control
 * reaches both cores alike except the offset knob, which reaches only core 1, and each block runs
 * channel 0 and channel 1 through their own core.
 */
#include "effects/VelkReverseDelayProcessor.h"

VelkReverseDelayProcessor::VelkReverseDelayProcessor() = default;

VelkReverseDelayProcessor::~VelkReverseDelayProcessor() = default;

std::unique_ptr<ReverseDelayCore> VelkReverseDelayProcessor::createCore (int channel, float rate) const
{
    auto core = std::make_unique<ReverseDelayCore>();
    core->setSampleRate (rate);

    // Channel 0 keeps the side the core starts with; every other channel index is marked as not
    // the left side.
    if (channel != 0)
        core->setLeftSide (false);

    return core;
}

void VelkReverseDelayProcessor::setControl (int index, float value)
{
    // The left time is the reference: the offset belongs to the right channel alone.
    if (index == 3)
    {
        getCore (1)->setOffsetKnob (value);
        return;
    }

    forEachCore ([index, value] (ReverseDelayCore& core)
    {
        switch (index)
        {
            case 0: core.setTimeKnob (value); break;
            case 1: core.setFeedbackKnob (value); break;
            case 2: core.setDampingKnob (value); break;
            case 4: core.setLevelKnob (value); break;
            // Any value above 0 turns sync on; 0 or below turns it off.
            case 5: core.setSync (value > 0.0f); break;
            default: break;
        }
    });
}

void VelkReverseDelayProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore (0)->process (buffer.getWritePointer (0), numSamples);
    getCore (1)->process (buffer.getWritePointer (1), numSamples);
}
