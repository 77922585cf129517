/*
 * Hands the M-Tap Delay's controls and audio to its single core. Knob indices 0 to 4 set time, tap
 * pattern, feedback, damping and level, and processCores passes both channel pointers in one call.
 */
#include "effects/VelkMTapDelayProcessor.h"

VelkMTapDelayProcessor::VelkMTapDelayProcessor() = default;

VelkMTapDelayProcessor::~VelkMTapDelayProcessor() = default;

std::unique_ptr<MTapDelayCore> VelkMTapDelayProcessor::createCore (int, float rate) const
{
    return std::make_unique<MTapDelayCore> (rate);
}

void VelkMTapDelayProcessor::setControl (int index, float value)
{
    auto& core = *getCore();

    switch (index)
    {
        case 0: core.setTimeKnob (value); break;
        case 1: core.setModeKnob (value); break;
        case 2: core.setFeedbackKnob (value); break;
        case 3: core.setDampingKnob (value); break;
        case 4: core.setLevelKnob (value); break;
        // Switches count as on for any value above 0, and unlisted indices are ignored.
        case 5: core.setSync (value > 0.0f); break;
        case 8: core.setPanMode (value > 0.0f); break;
        default: break;
    }
}

void VelkMTapDelayProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore()->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
