/*
 * A frequency shifter on the LFO stereo frame: the shared clock writes one phase per sample, and
 * each channel's core shifts by that phase. The offset knob makes the right channel read the left
 * phase plus up to half a cycle.
 */
#include "effects/VelkFreqShifterProcessor.h"

// A reset stops the shift: the rate knob goes to 0.
VelkFreqShifterProcessor::VelkFreqShifterProcessor() : LfoStereoEffect (velk::modlaw::freqShifterRates, false, 0.0f) {}

VelkFreqShifterProcessor::~VelkFreqShifterProcessor() = default;

std::unique_ptr<FreqShifterCore> VelkFreqShifterProcessor::createCore (int, float rate) const
{
    return std::make_unique<FreqShifterCore> (rate);
}

void VelkFreqShifterProcessor::resetControls()
{
    phaseOffset = 0.0f;
    offsetOn = false;
}

void VelkFreqShifterProcessor::setControl (int index, float value)
{
    switch (index)
    {
        case 0:
            clock.setRate (value);
            // A rate of 0 also turns the shift off in both cores.
            forEachCore ([on = value > 0.0f] (FreqShifterCore& core) { core.shiftOn = on; });
            return;

        case 1:
            // Knob 1 gives half a cycle; 0 switches the offset off.
            phaseOffset = 0.5f * value;
            offsetOn = value > 0.0f;
            return;

        default: break;
    }

    forEachCore ([index, value] (FreqShifterCore& core)
    {
        switch (index)
        {
            case 2: core.feedbackRamp.setTarget (0.5f * approxSqrt (value)); break;
            case 3: core.gain = velk::gainKnob (value); break;
            case 4: core.setDryWet (value); break;
            default: break;
        }
    });
}

void VelkFreqShifterProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    float* left = phases.getWritePointer (0);
    float* right = phases.getWritePointer (1);
    clock.fillPhases (left, right, numSamples, false);

    if (offsetOn)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // Wraps once: left 0.8 plus an offset of 0.5 gives 1.3, stored as 0.3.
            float p = left[i] + phaseOffset;
            if (p > 1.0f)
                p -= 1.0f;
            right[i] = p;
        }
    }

    getCore (0)->process (buffer.getWritePointer (0), left, numSamples);
    // Without the offset, both cores read the left phases.
    getCore (1)->process (buffer.getWritePointer (1), offsetOn ? right : left, numSamples);
}
