/*
 * Supplies the chorus voicing and control mapping to the LFO stereo frame.
 */
#include "effects/VelkChorusProcessor.h"

VelkChorusProcessor::VelkChorusProcessor() : LfoStereoEffect (velk::modlaw::chorusRates, true) {}

VelkChorusProcessor::~VelkChorusProcessor() = default;

std::unique_ptr<SweptDelayCore> VelkChorusProcessor::createCore (int, float rate) const
{
    return std::make_unique<SweptDelayCore> (SweptDelayCore::chorus, rate);
}

void VelkChorusProcessor::setControl (int index, float value)
{
    // Rate and Width are taken by setRateOrWidth; every other index goes to setSweepKnob with the
    // chorus feedback law.
    if (! setRateOrWidth (index, value))
        setSweepKnob (index, value, velk::modlaw::chorusFeedback);
}

void VelkChorusProcessor::resetControls()
{
    // Mod and D/W at 0.5, FB and Gain at 0.
    setParameter (1, 0.5f);
    setParameter (2, 0.0f);
    setParameter (3, 0.0f);
    setParameter (4, 0.5f);
}
