/*
 * Hands the PingPong delay's controls and audio to its single core. Knob indices 0 to 4 set the
 * left time, the right/left factor, feedback, band-pass centre and level, and processCores gives
 * both channels to that core together.
 */
#include "effects/VelkPingPongDelayProcessor.h"

VelkPingPongDelayProcessor::VelkPingPongDelayProcessor() = default;

VelkPingPongDelayProcessor::~VelkPingPongDelayProcessor() = default;

std::unique_ptr<PingPongDelayCore> VelkPingPongDelayProcessor::createCore (int, float rate) const
{
    return std::make_unique<PingPongDelayCore> (rate);
}

void VelkPingPongDelayProcessor::setControl (int index, float value)
{
    auto& core = *getCore();

    switch (index)
    {
        case 0: core.setTimeKnob (value); break;
        case 1: core.setOffsetKnob (value); break;
        case 2: core.setFeedbackKnob (value); break;
        case 3: core.setCentreKnob (value); break;
        case 4: core.setLevelKnob (value); break;
        // Index 5 is tempo sync and index 8 is the band-pass switch. Any positive value turns them
        // on, and other indices are ignored.
        case 5: core.setSync (value > 0.0f); break;
        case 8: core.setBandPass (value > 0.0f); break;
        default: break;
    }
}

void VelkPingPongDelayProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore()->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
