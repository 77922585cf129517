#include "effects/VelkPitchShifterProcessor.h"

VelkPitchShifterProcessor::VelkPitchShifterProcessor() = default;

VelkPitchShifterProcessor::~VelkPitchShifterProcessor() = default;

void VelkPitchShifterProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    tempo = 120.0f;
    largestBlock = 0;
    engine.setRampLengths();
    initialised = true;
}

void VelkPitchShifterProcessor::prepareToPlay (double rate, int hostBlockSize)
{
    // The engine runs at its fixed reference rate; a new host rate only ends the glides.
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;
        engine.setRampLengths();
    }

    if (hostBlockSize != largestBlock)
    {
        resizeWorkBuffers (hostBlockSize);
        largestBlock = hostBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
}

void VelkPitchShifterProcessor::setParameter (int controlIndex, float value)
{
    if (! initialised)
        return;

    switch (controlIndex)
    {
        case 0: engine.setShiftKnob (value); break;
        case 1: engine.setOffsetKnob (value); break;
        case 2: engine.setGainKnob (value); break;
        case 3: engine.setDryWetKnob (value); break;
        case 5: engine.setDetune (value > 0.0f); break;
        case 6: engine.setUpward (! (value > 0.0f)); break;
        default: break;
    }
}

void VelkPitchShifterProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    numSamples = juce::jmin (numSamples, buffer.getNumSamples());

    if (numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    if (numSamples > largestBlock)
    {
        largestBlock = numSamples;
        resizeWorkBuffers (numSamples);
    }

    engine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
