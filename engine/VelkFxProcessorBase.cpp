/*
 * Gives every engine processor a stereo bus layout with both buses off by default, no-op parameter
 * hooks, and a sample rate that falls back to 44100 Hz.
 */
#include "engine/VelkFxProcessorBase.h"

VelkFxProcessorBase::VelkFxProcessorBase()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), false)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), false))
{
}

VelkFxProcessorBase::~VelkFxProcessorBase() = default;

void VelkFxProcessorBase::parameterChanged (const juce::String&, float) {}

void VelkFxProcessorBase::setParameter (int, float) {}

float VelkFxProcessorBase::currentRateOrDefault() const noexcept
{
    const double rate = getSampleRate();
    return rate > 0.0 ? (float) rate : 44100.0f;
}
