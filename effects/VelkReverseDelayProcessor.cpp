#include "effects/VelkReverseDelayProcessor.h"

#include "effects/DelayTime.h"

VelkReverseDelayProcessor::VelkReverseDelayProcessor() = default;

VelkReverseDelayProcessor::~VelkReverseDelayProcessor() = default;

void VelkReverseDelayProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    largestBlock = 0;
    tempo = 120.0f;

    leftCore.setSampleRate (sampleRate);
    rightCore.setSampleRate (sampleRate);
    rightCore.setLeftSide (false);
}

void VelkReverseDelayProcessor::prepareToPlay (double rate, int hostBlockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;
        leftCore.setSampleRate (sampleRate);
        rightCore.setSampleRate (sampleRate);
    }

    if (hostBlockSize != largestBlock)
    {
        if (hostBlockSize > 512)
        {
            leftCore.prepare (hostBlockSize);
            rightCore.prepare (hostBlockSize);
        }

        largestBlock = hostBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
}

void VelkReverseDelayProcessor::reset()
{
    leftCore.reset();
    rightCore.reset();
}

void VelkReverseDelayProcessor::setParameter (int controlIndex, float value)
{
    switch (controlIndex)
    {
        case 0: leftCore.setTimeKnob (value); rightCore.setTimeKnob (value); break;
        case 1: leftCore.setFeedbackKnob (value); rightCore.setFeedbackKnob (value); break;
        case 2: leftCore.setDampingKnob (value); rightCore.setDampingKnob (value); break;
        case 3: rightCore.setOffsetKnob (value); break; // the left time is the reference
        case 4: leftCore.setLevelKnob (value); rightCore.setLevelKnob (value); break;
        case 5: leftCore.setSync (value > 0.0f); rightCore.setSync (value > 0.0f); break;
        default: break;
    }
}

void VelkReverseDelayProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (velk::followHostTempo (*this))
    {
        leftCore.setTempo (tempo);
        rightCore.setTempo (tempo);
    }

    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (numSamples > largestBlock)
    {
        largestBlock = numSamples;

        if (numSamples > 512)
        {
            leftCore.prepare (numSamples);
            rightCore.prepare (numSamples);
        }
    }

    leftCore.process (buffer.getWritePointer (0), numSamples);
    rightCore.process (buffer.getWritePointer (1), numSamples);
}
