/*
 * Supplies the comb voicing and maps knobs 1 to 4 to targets for each core, with no Gain control.
 */
#include "effects/VelkCombProcessor.h"

VelkCombProcessor::VelkCombProcessor() : LfoStereoEffect (velk::modlaw::combRates, false) {}

VelkCombProcessor::~VelkCombProcessor() = default;

std::unique_ptr<SweptDelayCore> VelkCombProcessor::createCore (int, float rate) const
{
    return std::make_unique<SweptDelayCore> (SweptDelayCore::comb, rate);
}

void VelkCombProcessor::setControl (int index, float value)
{
    if (setRateOrWidth (index, value))
        return;

    // The knob value is shaped once by modlaw::knob, and both cores then get the same mapped
    // targets.
    const float v = velk::modlaw::knob (value);

    forEachCore ([index, v] (SweptDelayCore& core)
    {
        switch (index)
        {
            case 1: core.setDepthTarget (velk::modlaw::combDepth (v)); break;
            case 2: core.setDelayTimeTarget (velk::modlaw::combDelaySeconds (v)); break;
            case 3: core.setFeedbackTarget (velk::modlaw::combFeedback (v)); break;
            case 4: core.setDryWet (v); break;
            default: break;
        }
    });
}

void VelkCombProcessor::resetControls()
{
    // Every knob but "Rate" at 0.5.
    for (int index = 1; index <= 4; ++index)
        setParameter (index, 0.5f);
}
