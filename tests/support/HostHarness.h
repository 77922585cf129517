#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

// Loads the built VST3 bundle the way a host does, through JUCE's VST3 hosting.
namespace velkhost
{
    inline juce::File bundle() { return juce::File (VELK_VST3_BUNDLE); }

    inline juce::OwnedArray<juce::PluginDescription> describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle().getFullPathName());
        return types;
    }

    inline std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        auto types = describe();
        if (types.isEmpty())
            return {};

        juce::VST3PluginFormat format;
        juce::String error;
        return format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    }

    // The host's view of the plug-in's own 216 parameters (the client appends Bypass and MIDI CCs).
    inline juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        juce::Array<juce::AudioProcessorParameter*> out;
        for (auto* param : p.getParameters())
            if (out.size() < 216)
                out.add (param);
        return out;
    }

    // The plug-in's view, in a window of its own at (40, 40) as a host would show it; null when
    // the plug-in gives none.
    inline std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& instance)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        return editor;
    }
}
