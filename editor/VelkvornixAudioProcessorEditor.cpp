#include "editor/VelkvornixAudioProcessorEditor.h"
#include "core/VelkvornixAudioProcessor.h"

VelkvornixAudioProcessorEditor::VelkvornixAudioProcessorEditor (VelkvornixAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setResizable (true, true);
    setSize (processor.windowWidth, processor.windowHeight);
}

VelkvornixAudioProcessorEditor::~VelkvornixAudioProcessorEditor() = default;

void VelkvornixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121212));
}

void VelkvornixAudioProcessorEditor::resized() {}
