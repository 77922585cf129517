#include "effects/VelkPingPongDelayProcessor.h"

#include "effects/DelayTime.h"

VelkPingPongDelayProcessor::VelkPingPongDelayProcessor() = default;

VelkPingPongDelayProcessor::~VelkPingPongDelayProcessor() = default;

void VelkPingPongDelayProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    largestBlock = 0;
    tempo = 120.0f;

    core.reset();
    core = std::make_unique<PingPongDelayCore> (sampleRate);
}

void VelkPingPongDelayProcessor::prepareToPlay (double rate, int hostBlockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        if (core != nullptr)
            core->setSampleRate (sampleRate);
    }

    if (hostBlockSize != largestBlock)
    {
        if (hostBlockSize > 512 && core != nullptr)
            core->prepare (hostBlockSize);

        largestBlock = hostBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
}

void VelkPingPongDelayProcessor::reset()
{
    if (core != nullptr)
        core->reset();
}

void VelkPingPongDelayProcessor::setParameter (int controlIndex, float value)
{
    if (core == nullptr)
        return;

    switch (controlIndex)
    {
        case 0: core->setTimeKnob (value); break;
        case 1: core->setOffsetKnob (value); break;
        case 2: core->setFeedbackKnob (value); break;
        case 3: core->setCentreKnob (value); break;
        case 4: core->setLevelKnob (value); break;
        case 5: core->setSync (value > 0.0f); break;
        case 8: core->setBandPass (value > 0.0f); break;
        default: break;
    }
}

void VelkPingPongDelayProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (core == nullptr)
        return;

    if (velk::followHostTempo (*this))
        core->setTempo (tempo);

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (numSamples > largestBlock)
    {
        largestBlock = numSamples;

        if (numSamples > 512)
            core->prepare (numSamples);
    }

    core->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
