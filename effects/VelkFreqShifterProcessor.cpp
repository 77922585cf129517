#include "effects/VelkFreqShifterProcessor.h"

#include "effects/DynamicsDsp.h"
#include "effects/EffectDsp.h"

namespace
{
    constexpr float minimumRate = 10.0f;
    constexpr float maximumRate = 200.0f;
    constexpr int phaseBufferSize = 4096;
}

VelkFreqShifterProcessor::VelkFreqShifterProcessor() = default;

VelkFreqShifterProcessor::~VelkFreqShifterProcessor() = default;

void VelkFreqShifterProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    tempo = 120.0f;
    largestBlock = 0;

    leftCore.reset();
    rightCore.reset();
    leftCore = std::make_unique<FreqShifterCore> (sampleRate);
    rightCore = std::make_unique<FreqShifterCore> (sampleRate);

    clock.setSampleRate (sampleRate);
    clock.setRange (minimumRate, maximumRate);
    clock.setRate (0.3f);

    velk::resizeWorkBuffer (phases, 2, phaseBufferSize);
    phaseOffset = 0.0f;
    offsetOn = false;
}

void VelkFreqShifterProcessor::prepareToPlay (double rate, int hostBlockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        for (auto* core : { leftCore.get(), rightCore.get() })
            if (core != nullptr)
                core->setSampleRate (sampleRate);

        clock.setSampleRate (sampleRate);
    }

    if (hostBlockSize != largestBlock)
    {
        resizeWorkBuffers (hostBlockSize);
        largestBlock = hostBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
}

void VelkFreqShifterProcessor::resizeWorkBuffers (int numSamples)
{
    if (numSamples <= 512)
        return;

    for (auto* core : { leftCore.get(), rightCore.get() })
        if (core != nullptr)
            core->resizeBuffers (numSamples);

    velk::resizeWorkBuffer (phases, 2, numSamples);
}

void VelkFreqShifterProcessor::reset()
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    leftCore->reset();
    rightCore->reset();
    clock.setRate (0.0f);
    phaseOffset = 0.0f;
    offsetOn = false;
}

void VelkFreqShifterProcessor::setParameter (int controlIndex, float value)
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    switch (controlIndex)
    {
        case 0:
            clock.setRate (value);
            leftCore->shiftOn = rightCore->shiftOn = value > 0.0f;
            return;

        case 1:
            phaseOffset = 0.5f * value;
            offsetOn = value > 0.0f;
            return;

        default: break;
    }

    for (auto* core : { leftCore.get(), rightCore.get() })
    {
        switch (controlIndex)
        {
            case 2: core->feedbackRamp.setTarget (0.5f * approxSqrt (value)); break;
            case 3: core->gain = velk::gainKnob (value); break;
            case 4:
            {
                const auto g = velk::dryWetGains (value);
                core->dryRamp.setTarget (g.dry);
                core->wetGain = g.wet;
                break;
            }
            default: return;
        }
    }
}

void VelkFreqShifterProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (leftCore == nullptr || rightCore == nullptr || numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (numSamples > largestBlock)
    {
        largestBlock = numSamples;
        resizeWorkBuffers (numSamples);
    }

    if (numSamples > phases.getNumSamples())
        velk::resizeWorkBuffer (phases, 2, numSamples); // only when resizeWorkBuffers was skipped

    float* left = phases.getWritePointer (0);
    float* right = phases.getWritePointer (1);
    clock.fillPhases (left, right, numSamples, false);

    if (offsetOn)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            float p = left[i] + phaseOffset;
            if (p > 1.0f)
                p -= 1.0f;
            right[i] = p;
        }
    }

    leftCore->process (buffer.getWritePointer (0), left, numSamples);
    rightCore->process (buffer.getWritePointer (1), offsetOn ? right : left, numSamples);
}
