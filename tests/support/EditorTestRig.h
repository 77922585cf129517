#pragma once

#include <gtest/gtest.h>
#include <memory>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "GuiTestHelpers.h"

namespace velktest
{
    // A parameter's value in its own range (an effect type 0..28, a knob 0..1), read as the
    // audio thread reads it.
    inline float plain (VelkvornixAudioProcessor& p, const juce::String& id)
    {
        return p.parameterState->getRawParameterValue (id)->load();
    }

    // Sets a parameter as host automation does; the parameter state's tree follows only later.
    inline void setPlain (VelkvornixAudioProcessor& p, const juce::String& id, float plainValue)
    {
        auto* param = p.parameterState->getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
    }

    // The stored slot order code of band 0..2.
    inline juce::Value& slotOrderValue (VelkvornixAudioProcessor& p, int band)
    {
        return band == 0 ? p.lowBandSlotOrder : band == 1 ? p.midBandSlotOrder : p.highBandSlotOrder;
    }

    // A processor under a temporary HOME with its editor open, in a real window if asked (so
    // that mouse events go through JUCE's own dispatch).
    struct EditorRig
    {
        explicit EditorRig (bool inAWindow = false)
            : editor (dynamic_cast<VelkvornixAudioProcessorEditor*> (p.createEditor()))
        {
            EXPECT_NE (editor, nullptr);

            if (inAWindow && editor != nullptr)
            {
                editor->addToDesktop (0);
                editor->setVisible (true);
            }
        }

        ScopedTempHome home; // first: the processor reads the settings file
        VelkvornixAudioProcessor p;
        std::unique_ptr<VelkvornixAudioProcessorEditor> editor;
    };
}
