#include "effects/VelkReverbProcessor.h"

VelkReverbProcessor::VelkReverbProcessor() = default;

VelkReverbProcessor::~VelkReverbProcessor() = default;

void VelkReverbProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    largestBlock = 0;
    tempo = 120.0f;

    core.reset();
    core = std::make_unique<ReverbCore> (sampleRate);
}

void VelkReverbProcessor::prepareToPlay (double rate, int hostBlockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        if (core != nullptr)
            core->setSampleRate (sampleRate);
    }

    if (hostBlockSize != largestBlock)
    {
        if (core != nullptr)
            core->resizeWorkBuffers (hostBlockSize);

        largestBlock = hostBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
}

void VelkReverbProcessor::reset()
{
    if (core != nullptr)
        core->reset();
}

void VelkReverbProcessor::setParameter (int controlIndex, float value)
{
    if (core == nullptr)
        return;

    switch (controlIndex)
    {
        case 0: core->setPreDelayKnob (value); break;
        case 1: core->setDecayKnob (value); break;
        case 2: core->setDampingKnob (value); break;
        case 3: core->setMixKnob (value); break;
        default: break;
    }
}

void VelkReverbProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (core == nullptr || numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (numSamples > largestBlock)
    {
        largestBlock = numSamples;
        core->resizeWorkBuffers (numSamples);
    }

    core->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
