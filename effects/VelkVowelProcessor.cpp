/*
 * Runs a VowelCore per channel under an LFO stereo base built with the formant rate table. Rate
 * and width go to setRateOrWidth; depth, vowel, gain and dry/wet are written into both cores'
 * ramps and fields.
 */
#include "effects/VelkVowelProcessor.h"

VelkVowelProcessor::VelkVowelProcessor() : LfoStereoEffect (velk::modlaw::formantRates, false) {}

VelkVowelProcessor::~VelkVowelProcessor() = default;

int VelkVowelProcessor::vowelForKnob (float v) noexcept
{
    // For example, v = 0.6 gives q = 2.4 and vowel 2, v = 1 gives 4, and zero or negative values
    // give 0.
    const float q = 4.0f * v;
    return q >= 4.0f ? 4 : (q > 0.0f ? (int) q : 0);
}

std::unique_ptr<VowelCore> VelkVowelProcessor::createCore (int, float rate) const
{
    return std::make_unique<VowelCore> (rate);
}

void VelkVowelProcessor::setControl (int index, float value)
{
    if (setRateOrWidth (index, value))
        return;

    forEachCore ([index, value] (VowelCore& core)
    {
        switch (index)
        {
            case 1: core.depthRamp.setTarget (velk::expKnob (value)); break;
            case 2: core.vowelIndex = vowelForKnob (value); break;
            case 3: core.gain = velk::gainKnob (value); break;
            case 4: core.setDryWet (value); break;
            default: break;
        }
    });
}
