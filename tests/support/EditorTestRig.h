#pragma once

#include <gtest/gtest.h>
#include <memory>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "GuiTestHelpers.h"

namespace velktest
{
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
