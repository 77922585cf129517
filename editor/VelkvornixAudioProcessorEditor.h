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

    // Hands a band's stored slot order to the engine and shows it in its column. A stored code
    // that is not the slots 1 to 5 each once (a state or preset can hold anything) becomes 12345
    // in the core first, so that column, core and engine agree.
    void refreshBandSlotOrder (int band);

    // Main menu, preset menu and arrows, preset files (VelkvornixAudioProcessorEditor_Presets.cpp).
    void showMainMenu (juce::Button& menuButton);
    void showPresetMenu (juce::Button& presetButton);
    void stepToPreset (bool forward);
    void handleMainMenuResult (int id);
    void loadPresetFile (const juce::String& path);
    void savePreset();
    void savePresetAs();

private:
    // Follow the core's slot-order values, which a host state can change while the window is open.
    juce::Value slotOrders[3];

    // The height the fixed aspect ratio gives a width, and whether a height is that one (give
    // or take a pixel).
    int aspectHeightFor (int width) const;
    bool fitsAspect (int width, int height) const;

    // Where the main panel goes: the whole window when it has the aspect and is within the limits;
    // otherwise (a host may size the view as it likes) the largest size of the aspect within the
    // limits that fits, at the top left, or the smallest when none fits. It is also the size saved.
    juce::Rectangle<int> contentBounds();

    void selectSnapshotFromCompareButton (juce::Button& compareButton);
    // The bands' mute and solo switches: turning mute on clears the band's solo, solo is exclusive.
    void handleBandSwitch (juce::Button& button, int band, bool isSolo);
    // Timer 0: hands the engine's latest peak levels to the meters.
    void feedMeters();

    void schedulePresetLoad (int id);
    void finishSaveAs (const juce::File& file);
    bool writePresetFile (const juce::File& file);
    void initialisePlugin();
    void choosePresetFolder();
    // Launches fileChooser, leaving the host's working directory as it was.
    void launchFileChooser (int modes, std::function<void (const juce::FileChooser&)> callback);
    void showPresetFolder();
    void resetToDefaultWindowSize();
    void restackBandContainers();

    // A message that does not block the host: the box belongs to the editor and closes with it.
    // With a confirm text it has that button and "Cancel", and onConfirm runs on the first.
    void showMessageBox (const juce::String& title, const juce::String& text, juce::MessageBoxIconType icon,
                         const juce::String& confirmText = {}, std::function<void()> onConfirm = nullptr);

    juce::String pendingPresetPath;  // taken when the load is scheduled
    juce::String failedPresetFile;   // the arrows step on from here after a failed load
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<juce::AlertWindow> messageBox;
    int messageBoxSerial = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkvornixAudioProcessorEditor)
};
