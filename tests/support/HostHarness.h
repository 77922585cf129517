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

    // Parameter rows, counted independently of the plug-in's table (host tests do not link the
    // plug-in's code). Bands 0..2, slots 1..5, knobs 1..5.
    constexpr int numParameters = 216;
    constexpr int bandStart (int band) { return 63 * band; }
    constexpr int bandOutputRow (int band) { return bandStart (band) + 3; }
    constexpr int bandLimitRow (int band) { return bandStart (band) + 4; }
    constexpr int bandMuteRow (int band) { return bandStart (band) + 5; }
    constexpr int bandSoloRow (int band) { return bandStart (band) + 6; }
    constexpr int bandBypassRow (int band) { return bandStart (band) + 7; }
    constexpr int slotTypeRow (int band, int slot) { return bandStart (band) + 7 + slot; }
    constexpr int slotKnobRow (int band, int slot, int knob) { return bandStart (band) + 18 + 9 * (slot - 1) + knob - 1; }
    constexpr int masterTypeRow = 189, masterKnobRow = 191, masterEqOnRow = 200, masterOutputRow = 208,
                  masterLimitRow = 211, masterBypassRow = 212, lowMidFreqRow = 213, inoutLockRow = 215;

    // The value of an effect-type parameter that selects the effect (0..28).
    constexpr float typeValue (int type) { return (float) type / 28.0f; }

    // The host's view of the plug-in's own parameters (the client appends Bypass and MIDI CCs).
    inline juce::Array<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& p)
    {
        juce::Array<juce::AudioProcessorParameter*> out;
        for (auto* param : p.getParameters())
            if (out.size() < numParameters)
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
