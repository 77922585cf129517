#include "engine/VelkVORNIX_EngineMain.h"

VelkVORNIX_EngineMain::VelkVORNIX_EngineMain()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

VelkVORNIX_EngineMain::~VelkVORNIX_EngineMain() = default;

void VelkVORNIX_EngineMain::prepareToPlay (double, int) {}

void VelkVORNIX_EngineMain::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    juce::AudioProcessor::setPlayHead (newPlayHead);
}

void VelkVORNIX_EngineMain::processEngine (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) {}

void VelkVORNIX_EngineMain::parameterChanged (const juce::String&, float) {}

void VelkVORNIX_EngineMain::setBandSlotOrder (int, int) {}
