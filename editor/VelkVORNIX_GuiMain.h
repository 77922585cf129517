#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

#include "editor/VelkVORNIX_GuiCommon.h"
#include "editor/CrossBandPanel.h"
#include "editor/VelkVORNIX_3BandEqPanel.h"
#include "editor/VelkVORNIX_BandMainAndFxPanel.h"
#include "editor/VelkVORNIX_InOutPanel.h"
#include "editor/slots/VelkVORNIX_MasterFxPanel.h"
#include "lookandfeel/VelkCLAF_AB_CompareButton.h"
#include "lookandfeel/VelkCLAF_CompareCopyPasteButton.h"
#include "lookandfeel/VelkCLAF_UndoRedoButton.h"
#include "lookandfeel/VelkVORNIX_CLAF_MenuButton.h"
#include "lookandfeel/knobs_menus/VelkCLAF_PresetNameLabel.h"

// Root panel of the editor window: owns every other panel and the top bar. It paints the
// background, the top strip, the outer frame and the logos; its buttons report to the editor,
// which tells them apart by component ID.
class VelkVORNIX_GuiMain : public VelkVORNIX_GuiCommon,
                           private juce::Value::Listener
{
public:
    VelkVORNIX_GuiMain (juce::AudioProcessorValueTreeState& parameterState,
                        juce::Button::Listener* buttonListener,
                        juce::Label::Listener* labelListener,
                        juce::Value presetNameValue,
                        juce::Value compareIndex,
                        juce::Value busyValue);
    ~VelkVORNIX_GuiMain() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // The copy button names the direction of the active snapshot, whoever switched it (the
    // compare switch, Initialize, a preset or a host state).
    void updateCopyButtonText();

    // The editor listens to the mouse of the whole panel tree; the panel itself does nothing.
    void mouseDown (const juce::MouseEvent&) override {}

    // Looks first, so that they outlive the controls drawn with them.
    VelkVORNIX_CLAF_MenuButton menuButtonLook;
    VelkCLAF_PresetNameLabel presetNameLook;
    VelkCLAF_UndoRedoButton undoRedoLook;
    VelkCLAF_AB_CompareButton compareLook;
    VelkCLAF_CompareCopyPasteButton copyLook;

    std::unique_ptr<VelkVORNIX_BandMainAndFxPanel> bandContainers[3]; // low, mid, high
    std::unique_ptr<CrossBandPanel> crossoverPanel;
    std::unique_ptr<VelkVORNIX_InOutPanel> inOutPanel;
    std::unique_ptr<VelkVORNIX_3BandEqPanel> eqPanel;
    std::unique_ptr<VelkVORNIX_MasterFxPanel> masterFxPanel;

    juce::TextButton compareButton;
    juce::TextButton copyButton;
    juce::TextButton versionButton;
    juce::TextButton menuButton;
    juce::TextButton presetButton;
    juce::TextButton presetLeftButton, presetRightButton;
    juce::TextButton undoButton, redoButton;
    juce::Label presetNameLabel;

    const float frameFactor = 0.008f;

private:
    void setTopBarColours (juce::TextButton& button);
    void valueChanged (juce::Value&) override { updateCopyButtonText(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_GuiMain)
};
