#include "effects/VelkVowelProcessor.h"

#include "effects/DynamicsDsp.h"

namespace
{
    constexpr float minimumRate = 0.05f;
    constexpr float maximumRate = 8.0f;
    constexpr float resetRateKnob = 0.3f;
    constexpr int phaseBufferSize = 4096;
}

VelkVowelProcessor::VelkVowelProcessor() = default;

VelkVowelProcessor::~VelkVowelProcessor() = default;

int VelkVowelProcessor::vowelForKnob (float v) noexcept
{
    const float q = 4.0f * v;
    return q >= 4.0f ? 4 : (q > 0.0f ? (int) q : 0);
}

void VelkVowelProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    tempo = 120.0f;
    largestBlock = 0;

    leftCore.reset();
    rightCore.reset();
    leftCore = std::make_unique<VowelCore> (sampleRate);
    rightCore = std::make_unique<VowelCore> (sampleRate);

    clock.setSampleRate (sampleRate);
    clock.setRange (minimumRate, maximumRate);
    clock.setRate (resetRateKnob);

    velk::resizeWorkBuffer (phases, 2, phaseBufferSize);
    width = false;
}

void VelkVowelProcessor::prepareToPlay (double rate, int hostBlockSize)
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

void VelkVowelProcessor::resizeWorkBuffers (int numSamples)
{
    if (numSamples <= 512)
        return;

    for (auto* core : { leftCore.get(), rightCore.get() })
        if (core != nullptr)
            core->resizeBuffers (numSamples);

    velk::resizeWorkBuffer (phases, 2, numSamples);
}

void VelkVowelProcessor::reset()
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    leftCore->reset();
    rightCore->reset();
    clock.setRate (resetRateKnob);
    width = false;
}

void VelkVowelProcessor::setParameter (int controlIndex, float value)
{
    if (leftCore == nullptr || rightCore == nullptr)
        return;

    switch (controlIndex)
    {
        case 0: clock.setRate (value); return;
        case 5: width = value > 0.0f; return;
        default: break;
    }

    for (auto* core : { leftCore.get(), rightCore.get() })
    {
        switch (controlIndex)
        {
            case 1: core->depthRamp.setTarget (velk::expKnob (value)); break;
            case 2: core->vowelIndex = vowelForKnob (value); break;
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

void VelkVowelProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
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

    const float* rightPhases = clock.fillPhases (phases.getWritePointer (0), phases.getWritePointer (1), numSamples, width);

    leftCore->process (buffer.getWritePointer (0), phases.getReadPointer (0), numSamples);
    rightCore->process (buffer.getWritePointer (1), rightPhases, numSamples);
}
