#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// Undo and redo: the top bar's flat fill with a curved arrow in place of the text, mirrored for the
// button whose component ID is "undo", white while pressed.
class VelkCLAF_UndoRedoButton : public VelkCLAF_Base
{
public:
    VelkCLAF_UndoRedoButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
};
