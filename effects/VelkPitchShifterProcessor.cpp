/*
 * Forwards the pitch shifter's controls and stereo audio to its member engine. createCores only
 * sets the engine's ramp lengths and marks the effect initialised.
 */
#include "effects/VelkPitchShifterProcessor.h"

VelkPitchShifterProcessor::VelkPitchShifterProcessor() = default;

VelkPitchShifterProcessor::~VelkPitchShifterProcessor() = default;

void VelkPitchShifterProcessor::createCores()
{
    engine.setRampLengths();
    // hasCores reports this flag.
    initialised = true;
}

void VelkPitchShifterProcessor::setControl (int index, float value)
{
    switch (index)
    {
        case 0: engine.setShiftKnob (value); break;
        case 1: engine.setOffsetKnob (value); break;
        case 2: engine.setGainKnob (value); break;
        case 3: engine.setDryWetKnob (value); break;
        case 5: engine.setDetune (value > 0.0f); break;
        // Button 2 is inverted: pressing it clears upward, so the shift goes down.
        case 6: engine.setUpward (! (value > 0.0f)); break;
        default: break;
    }
}

void VelkPitchShifterProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    engine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
