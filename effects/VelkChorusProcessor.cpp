#include "effects/VelkChorusProcessor.h"

VelkChorusProcessor::VelkChorusProcessor() : LfoStereoEffect (velk::modlaw::chorusRates, true) {}

VelkChorusProcessor::~VelkChorusProcessor() = default;

std::unique_ptr<SweptDelayCore> VelkChorusProcessor::createCore (float rate) const
{
    return std::make_unique<SweptDelayCore> (SweptDelayCore::chorus, rate);
}

void VelkChorusProcessor::setParameter (int index, float value)
{
    if (! hasCores() || setRateOrWidth (index, value))
        return;

    const float v = velk::modlaw::knob (value);

    forEachCore ([index, v] (SweptDelayCore& core)
    {
        switch (index)
        {
            case 1: core.setDepthTarget (velk::modlaw::sweepDepth (v)); break;
            case 2: core.setFeedbackTarget (velk::modlaw::chorusFeedback (v)); break;
            case 3: core.setGain (velk::gainKnob (v)); break;
            case 4: core.setDryWet (v); break;
            default: break;
        }
    });
}

void VelkChorusProcessor::resetControls()
{
    // Mod and D/W at 0.5, FB and Gain at 0.
    setParameter (1, 0.5f);
    setParameter (2, 0.0f);
    setParameter (3, 0.0f);
    setParameter (4, 0.5f);
}
