#include "effects/VelkEnvDelayProcessor.h"

VelkEnvDelayProcessor::VelkEnvDelayProcessor() = default;

VelkEnvDelayProcessor::~VelkEnvDelayProcessor() = default;

std::unique_ptr<EnvDelayCore> VelkEnvDelayProcessor::createCore (int channel, float rate) const
{
    return std::make_unique<EnvDelayCore> (channel == 0, rate);
}

void VelkEnvDelayProcessor::setControl (int index, float value)
{
    forEachCore ([index, value] (EnvDelayCore& core)
    {
        switch (index)
        {
            case 0: core.setTimeKnob (value); break;
            case 1: core.setEnvelopeKnob (value); break;
            case 2: core.setFeedbackKnob (value); break;
            case 3: core.setPanKnob (value); break;
            case 4: core.setLevelKnob (value); break;
            case 5: core.setSync (value > 0.0f); break;
            case 6: core.setEnvelopeShortens (value > 0.0f); break;
            default: break;
        }
    });
}

void VelkEnvDelayProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // Both channels follow the louder one, measured before either is processed. A level that
    // is not finite (NaN or Inf in the block, or squares too large for a float) counts as 0.
    auto level = [&buffer, numSamples] (int channel)
    {
        const float rms = buffer.getRMSLevel (channel, 0, numSamples);
        return std::isfinite (rms) ? rms : 0.0f;
    };

    const float envelope = juce::jmax (level (0), level (1));

    getCore (0)->process (buffer.getWritePointer (0), numSamples, envelope);
    getCore (1)->process (buffer.getWritePointer (1), numSamples, envelope);
}
