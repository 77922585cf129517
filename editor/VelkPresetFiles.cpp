/*
 * Turns the settings into the file that "Save as..." offers, reads and checks preset files, and
 * moves state between them and the processor. loadPreset touches the processor only after
 * readPresetFile returns an element. savePreset and initialiseAll write straight to the
 * processor's public members. initialiseAll keeps an order: slot types, then every parameter, then
 * slot orders and snapshots, then the band orders are applied.
 */
#include "editor/VelkPresetFiles.h"
#include "core/VelkSlotOrder.h"
#include "core/VelkStateText.h"
#include "core/VelkvornixAudioProcessor.h"

namespace
{
    // The root tag every preset must carry; a well-formed file with another root is refused as
    // foreign.
    constexpr const char* stateTag = "VELKVORNIX";

    juce::String quoted (const juce::File& file)
    {
        return "\"" + file.getFileName() + "\"";
    }
}

namespace velkpreset
{
    juce::File withPresetExtension (const juce::File& chosen)
    {
        if (chosen.getFileExtension().equalsIgnoreCase (fileExtension))
            return chosen;

        return juce::File (chosen.getFullPathName() + fileExtension);
    }

    juce::File nearestExistingFolder (const juce::File& folder)
    {
        auto f = folder;

        // Climbs until a folder exists, stopping at the empty File and at a root, whose parent is
        // itself, so the loop ends at the top of the path.
        while (f != juce::File() && ! f.isDirectory() && f.getParentDirectory() != f)
            f = f.getParentDirectory();

        return f;
    }

    juce::File saveAsStartFolder (const PluginSettingState& settings)
    {
        // An empty last-save folder means no "Save as..." folder has been remembered yet, so the
        // preset folder's setting is used.
        const bool presetFolder = settings.lastSaveFolder.isEmpty();
        const auto folder = presetFolder ? settings.presetLocationValue.toString() : settings.lastSaveFolder;

        // A relative or empty path gives the empty File, which saveAsStartFile passes on as its
        // own empty result.
        if (! juce::File::isAbsolutePath (folder))
            return {};

        // As an installer would have: presets saved there then show in the preset menu.
        if (presetFolder)
            juce::File (folder).createDirectory();

        return nearestExistingFolder (juce::File (folder));
    }

    juce::File saveAsStartFile (const PluginSettingState& settings)
    {
        const auto folder = saveAsStartFolder (settings);

        if (folder == juce::File())
            return {};

        auto name = juce::File::createLegalFileName (settings.presetNameValue.toString()).trim();

        // "." or ".." would name the folder itself or its parent rather than a file.
        if (name.isEmpty() || name == "." || name == "..")
            name = defaultName;

        // A name already ending in the extension, in any case, is not given a second one:
        // "Lead.VELKPRESET" stays as it is.
        return folder.getChildFile (name.endsWithIgnoreCase (fileExtension) ? name : name + fileExtension);
    }

    std::unique_ptr<juce::XmlElement> readPresetFile (const juce::File& file, juce::String& problem)
    {
        juce::String text;

        // Only ok falls through to parsing; every other read result returns null with a reason.
        switch (velkstate::readTextFile (file, maxFileBytes, text))
        {
            case velkstate::FileRead::ok:
                break;

            case velkstate::FileRead::missing:
                problem = "The preset file " + quoted (file) + " no longer exists.";
                return {};

            case velkstate::FileRead::tooLarge:
                problem = "The file " + quoted (file) + " is too large to be a preset.";
                return {};

            case velkstate::FileRead::notAFile:
            case velkstate::FileRead::unreadable:
                problem = "The file " + quoted (file) + " could not be read as a preset.";
                return {};
        }

        auto xml = velkstate::parseXmlText (text);

        if (xml == nullptr)
        {
            problem = "The file " + quoted (file) + " could not be read as a preset.";
            return {};
        }

        // Checked after parsing, so a file of valid XML from another program reads as foreign
        // rather than as broken.
        if (! xml->hasTagName (stateTag))
        {
            problem = "The file " + quoted (file) + " does not hold a VELK-VORNIX preset.";
            return {};
        }

        return xml;
    }

    bool loadPreset (VelkvornixAudioProcessor& processor, const juce::File& file, juce::String& problem)
    {
        const auto xml = readPresetFile (file, problem);

        if (xml == nullptr)
            return false;

        // Keeps the slot editors from applying effect defaults while the loaded values arrive;
        // the core clears it once it has re-sent the slots.
        processor.busyValue = true;
        processor.setStateFromXml (xml.get());
        processor.currentPresetFile = file.getFullPathName();
        return true;
    }

    bool savePreset (VelkvornixAudioProcessor& processor, const juce::File& file)
    {
        const auto name = file.getFileNameWithoutExtension();

        auto xml = processor.createStateXml();
        // The stored name is always the file's own name without extension, whatever the preset was
        // called before.
        xml.setAttribute ("presetName", name);

        // Like creating the file would: a preset folder removed since the last save comes back.
        file.getParentDirectory().createDirectory();

        // Writes a temporary file beside the preset and renames it over the old one.
        if (! xml.writeTo (file, juce::XmlElement::TextFormat()))
            return false;

        processor.presetNameValue = name;
        processor.currentPresetFile = file.getFullPathName();
        return true;
    }

    void initialiseAll (VelkvornixAudioProcessor& processor)
    {
        auto& p = processor;

        // Without a parameter state there is nothing to look defaults up in, so nothing at all
        // changes.
        if (p.parameterState == nullptr)
            return;

        const auto setToDefault = [&p] (int index)
        {
            if (auto* param = p.parameterState->getParameter (p.parameterIds[index]))
                p.setParameterByIndex (index, param->getDefaultValue());
        };

        // Effect types first: a slot editor that sees its type change puts in that effect's own
        // knob defaults, which the pass over every parameter below then replaces.
        for (int slot = 1; slot <= 5; ++slot)
        {
            for (int band = 0; band < 3; ++band)
                setToDefault (ParameterTable::slotTypeRow (band, slot));

            if (slot == 1)
                setToDefault (ParameterTable::masterBlockStart); // the master slot's type
        }

        // The in/out lock does not protect against Initialize.
        for (int index = 0; index < p.parameterIds.size(); ++index)
            setToDefault (index);

        // The slot orders are stored here and applied to the bands only at the end, after the
        // snapshots are reset.
        p.lowBandSlotOrder = VelkSlotOrder::defaultCode;
        p.midBandSlotOrder = VelkSlotOrder::defaultCode;
        p.highBandSlotOrder = VelkSlotOrder::defaultCode;

        for (const char* snapName : { "snap_a", "snap_b" })
        {
            auto snap = p.snapshotTree.getChildWithName (snapName);

            if (! snap.isValid())
                continue;

            for (const char* property : { "slotorder_low", "slotorder_mid", "slotorder_high" })
                snap.setProperty (property, VelkSlotOrder::defaultCode, nullptr);
        }

        p.presetNameValue = juce::String (initialisedName);
        p.resetSnapshotsToDefaults();
        p.compareIndex = 0;

        // Each of the three bands takes the default order now that every stored order and snapshot
        // agrees on it.
        for (int band = 0; band < 3; ++band)
            p.applyBandSlotOrder (band);

        p.currentPresetFile.clear();
    }
}
