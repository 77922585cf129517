/*
 * Wraps a single ReverbCore as the whole stereo effect. The core is built from the sample rate
 * alone, knob indices 0 to 3 go to its pre-delay, decay, damping and mix setters, and each block
 * hands it both channel pointers together.
 */
#include "effects/VelkReverbProcessor.h"

VelkReverbProcessor::VelkReverbProcessor() = default;

VelkReverbProcessor::~VelkReverbProcessor() = default;

std::unique_ptr<ReverbCore> VelkReverbProcessor::createCore (int, float rate) const
{
    return std::make_unique<ReverbCore> (rate);
}

void VelkReverbProcessor::setControl (int index, float value)
{
    auto& core = *getCore();

    switch (index)
    {
        case 0: core.setPreDelayKnob (value); break;
        case 1: core.setDecayKnob (value); break;
        case 2: core.setDampingKnob (value); break;
        case 3: core.setMixKnob (value); break;
        // Index 4 and the buttons fall through here and change nothing.
        default: break;
    }
}

void VelkReverbProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore()->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
