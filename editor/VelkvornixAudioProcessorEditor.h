#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

#include "editor/VelkMainMenuHandler.h"
#include "editor/VelkVORNIX_GuiMain.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_Main.h"

class VelkvornixAudioProcessor;

// The plug-in's window: owns the main panel and is the hub between the panels and the core. It
// acts on the top bar's buttons, routes right-clicks in the panel tree to the core's context
// menus, keeps the window's size in the settings file and runs the editor's timers.
class VelkvornixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                       public VelkMainMenuHandler,
                                       public juce::Slider::Listener,
                                       public juce::Button::Listener,
                                       public juce::ComboBox::Listener,
                                       public juce::Label::Listener,
                                       public juce::MultiTimer,
                                       public juce::AsyncUpdater,
                                       public juce::Value::Listener
{
public:
    enum EditorTimerId
    {
        meterUpdate = 0,
        slotOrderRefresh = 1,
        presetLoadReady = 2,
        windowSizeSave = 3
    };

    explicit VelkvornixAudioProcessorEditor (VelkvornixAudioProcessor&);
    ~VelkvornixAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void timerCallback (int timerId) override;
    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void labelTextChanged (juce::Label*) override;
    void handleAsyncUpdate() override;
    void valueChanged (juce::Value&) override;

    // One look for every open editor: it stays the default look until the last editor closes,
    // since the other editors' components and the core's menus are drawn with it.
    juce::SharedResourcePointer<VelkVORNIX_CLAF_Main> mainLook;
    std::unique_ptr<VelkVORNIX_GuiMain> mainPanel;
    juce::TooltipWindow tooltipWindow { nullptr, 700 };

    const float designWidth = 1179.0f, designHeight = 737.0f;

    // A chosen preset is loaded only while this is true; it closes for a while after each load.
    bool presetLoadEnabled = true;
    int pendingPresetIndex = -1;

    VelkvornixAudioProcessor* pluginProcessor;

    juce::Value slotInitNotice;
    juce::Value bandOrderNotice[3]; // low, mid, high

private:
    void selectSnapshotFromCompareButton (juce::Button& compareButton);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkvornixAudioProcessorEditor)
};
