/*
 * A flanger on the shared LFO stereo frame: each channel gets a SweptDelayCore in flanger mode,
 * and controls go to rate and width first.
 */
#include "effects/VelkFlangerProcessor.h"

VelkFlangerProcessor::VelkFlangerProcessor() : LfoStereoEffect (velk::modlaw::flangerRates, false) {}

VelkFlangerProcessor::~VelkFlangerProcessor() = default;

std::unique_ptr<SweptDelayCore> VelkFlangerProcessor::createCore (int, float rate) const
{
    return std::make_unique<SweptDelayCore> (SweptDelayCore::flanger, rate);
}

void VelkFlangerProcessor::setControl (int index, float value)
{
    // Other indices use the sweep laws with the flanger feedback range.
    if (! setRateOrWidth (index, value))
        setSweepKnob (index, value, velk::modlaw::flangerFeedback);
}

void VelkFlangerProcessor::resetControls()
{
    // Mod, FB and D/W at 0.5, Gain at 0.
    setParameter (1, 0.5f);
    setParameter (2, 0.5f);
    setParameter (3, 0.0f);
    setParameter (4, 0.5f);
}
