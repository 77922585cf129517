#include "effects/VelkSimpleDelayProcessor.h"

#include "effects/DelayTime.h"

VelkSimpleDelayProcessor::VelkSimpleDelayProcessor() = default;

VelkSimpleDelayProcessor::~VelkSimpleDelayProcessor() = default;

void VelkSimpleDelayProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    largestBlock = 0;
    tempo = 120.0f;

    leftCore.reset();
    rightCore.reset();
    leftCore = std::make_unique<DelayCore> (true, sampleRate);
    rightCore = std::make_unique<DelayCore> (false, sampleRate);
}

void VelkSimpleDelayProcessor::prepareToPlay (double rate, int hostBlockSize)
{
    // A rate the host cannot mean (not finite, not positive) keeps the one in use: lines sized
    // from it would be empty and every coefficient would divide by it.
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        for (auto* core : { leftCore.get(), rightCore.get() })
            if (core != nullptr)
                core->setSampleRate (sampleRate);
    }

    if (hostBlockSize != largestBlock)
    {
        if (hostBlockSize > 512)
            for (auto* core : { leftCore.get(), rightCore.get() })
                if (core != nullptr)
                    core->prepare (hostBlockSize);

        largestBlock = hostBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
}

void VelkSimpleDelayProcessor::reset()
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    leftCore->reset();
    rightCore->reset();
}

void VelkSimpleDelayProcessor::setParameter (int controlIndex, float value)
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    for (auto* core : { leftCore.get(), rightCore.get() })
    {
        switch (controlIndex)
        {
            case 0: core->setTimeKnob (value); break;
            case 1: core->setFeedbackKnob (value); break;
            case 2: core->setDampingKnob (value); break;
            case 3: core->setPanKnob (value); break;
            case 4: core->setLevelKnob (value); break;
            case 5: core->setSync (value > 0.0f); break;
            default: return;
        }
    }
}

void VelkSimpleDelayProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    if (velk::followHostTempo (*this))
    {
        leftCore->setTempo (tempo);
        rightCore->setTempo (tempo);
    }

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (numSamples > largestBlock)
    {
        largestBlock = numSamples;

        if (numSamples > 512)
        {
            leftCore->prepare (numSamples);
            rightCore->prepare (numSamples);
        }
    }

    leftCore->process (buffer.getWritePointer (0), numSamples);
    rightCore->process (buffer.getWritePointer (1), numSamples);
}
