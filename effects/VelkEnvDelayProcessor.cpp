#include "effects/VelkEnvDelayProcessor.h"

#include "effects/DelayTime.h"

VelkEnvDelayProcessor::VelkEnvDelayProcessor() = default;

VelkEnvDelayProcessor::~VelkEnvDelayProcessor() = default;

void VelkEnvDelayProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    largestBlock = 0;
    tempo = 120.0f;

    leftCore.reset();
    rightCore.reset();
    leftCore = std::make_unique<EnvDelayCore> (true, sampleRate);
    rightCore = std::make_unique<EnvDelayCore> (false, sampleRate);
}

void VelkEnvDelayProcessor::prepareToPlay (double rate, int hostBlockSize)
{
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

void VelkEnvDelayProcessor::reset()
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    leftCore->reset();
    rightCore->reset();
}

void VelkEnvDelayProcessor::setParameter (int controlIndex, float value)
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    for (auto* core : { leftCore.get(), rightCore.get() })
    {
        switch (controlIndex)
        {
            case 0: core->setTimeKnob (value); break;
            case 1: core->setEnvelopeKnob (value); break;
            case 2: core->setFeedbackKnob (value); break;
            case 3: core->setPanKnob (value); break;
            case 4: core->setLevelKnob (value); break;
            case 5: core->setSync (value > 0.0f); break;
            case 6: core->setEnvelopeShortens (value > 0.0f); break;
            default: return;
        }
    }
}

void VelkEnvDelayProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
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

    // Both channels follow the louder one, measured before either is processed. A level that
    // is not finite (NaN or Inf in the block, or squares too large for a float) counts as 0.
    auto level = [&buffer, numSamples] (int channel)
    {
        const float rms = buffer.getRMSLevel (channel, 0, numSamples);
        return std::isfinite (rms) ? rms : 0.0f;
    };

    const float envelope = juce::jmax (level (0), level (1));

    leftCore->process (buffer.getWritePointer (0), numSamples, envelope);
    rightCore->process (buffer.getWritePointer (1), numSamples, envelope);
}
