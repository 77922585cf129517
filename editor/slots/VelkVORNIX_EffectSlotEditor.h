#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <memory>

#include "editor/VelkVORNIX_GuiCommon.h"
#include "editor/slots/VelkVORNIX_EffectMenuAttachment.h"
#include "editor/slots/VelkVORNIX_EffectSlotTables.h"
#include "editor/slots/VelkVORNIX_FxKnobValuePopupDisp.h"
#include "lookandfeel/VelkCLAF_ArrowButton.h"
#include "lookandfeel/VelkCLAF_FxFuncOnOffButton.h"
#include "lookandfeel/VelkCLAF_UpDownButton.h"
#include "lookandfeel/VelkVORNIX_CLAF_FxPanel_Button.h"
#include "lookandfeel/VelkVORNIX_CLAF_PlusMinusButton.h"
#include "lookandfeel/VelkVORNIX_FxPanel_OnOffButton.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_FxPanel_FlatMenu.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_FxPanel_UnipolarKnob.h"

// The controls of one effect slot, band or master: effect menu with its arrows, five knobs, an
// on/off button and four function buttons bound to the slot's parameters, and what follows
// the chosen effect (captions, colours, layout, defaults). The band and master slot editors
// differ only in what their set-up passes here.
class VelkVORNIX_EffectSlotEditor : public VelkVORNIX_GuiCommon
{
public:
    struct Setup
    {
        juce::String typeId, onOffId;
        juce::StringArray knobIds, buttonIds; // 5 and 4
        bool withUpDownButtons = false;       // band slots move in their band's order
        int slotIndex = 0;                    // names the Up/Down buttons "Up0".."Down4"
        bool valuePopupOnHover = false;
        bool onOffGreyForEveryEmptyType = false; // else only for None
    };

    ~VelkVORNIX_EffectSlotEditor() override;

    // Per-effect operations. `type` is a menu item index 0..28; anything else reads as None.
    void buildKnobCaptionTable();
    void applyEffectColours();
    void layoutForEffect (int type);
    void applyEffectDefaults (int type);

    // The effect menu's item index, or 0 (None) while nothing is selected.
    int selectedMenuType() const;

    // Function button 1 ("sync"); its place in `buttons` differs between band and master.
    juce::TextButton* functionButton1() const;

    // Declaration order: looks outlive the controls, controls outlive their attachments.
    VelkVORNIX_CLAF_FxPanel_FlatMenu menuLook;
    VelkVORNIX_CLAF_FxPanel_UnipolarKnob knobLook;
    VelkVORNIX_FxPanel_OnOffButton onOffLook;
    std::unique_ptr<VelkCLAF_UpDownButton> upDownLook; // band slots only
    VelkVORNIX_CLAF_FxPanel_Button funcButtonLook;
    VelkVORNIX_CLAF_PlusMinusButton plusMinusLook;
    VelkCLAF_FxFuncOnOffButton funcOnOffLook;
    VelkCLAF_ArrowButton arrowLook;

    std::array<juce::Colour, velkslots::numMenuItems> EffectColourTable;
    int effectType = 0;
    std::array<std::array<float, velkslots::numKnobs + velkslots::numFunctionButtons>, velkslots::numMenuItems> EffectDefaultsTable;
    std::array<juce::StringArray, velkslots::numMenuItems> EffectKnobCaptionTable;

    juce::OwnedArray<VelkVORNIX_FxKnobValuePopupDisp> knobs;
    juce::OwnedArray<juce::TextButton> buttons; // on/off, [Up, Down,] function button 1
    juce::OwnedArray<juce::ComboBox> menus;     // the effect menu
    std::unique_ptr<juce::TextButton> funcButton2, funcButton3, funcButton4;
    juce::TextButton leftArrow, rightArrow;

    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments; // on/off, function buttons 1-4
    juce::OwnedArray<VelkVORNIX_EffectMenuAttachment> menuAttachments;

    juce::Value busyValue;

protected:
    VelkVORNIX_EffectSlotEditor (juce::AudioProcessorValueTreeState& state, const Setup& setup);

    // The slot panels' shared behaviour.
    void bringUpToDate();                                  // type from the menu, sync flag, colours, layout
    void paintSlotBackground (juce::Graphics& g);          // effect colour, top strip, empty-slot hint
    int topStripHeight() const;
    void layoutSharedRow (float onOffX, float menuX);      // on/off, menu, arrows
    int sharedRowTop() const;
    int sharedRowHeight() const;
    // The slot panels' listener callbacks. They live in the panels, not here, so that the
    // attachments' first updates during construction reach only the empty defaults.
    void handleButtonClick (juce::Button* b);              // arrows step the effect; "sync" sets knob 1's note display
    void handleMenuChange (juce::ComboBox* c);             // a new entry in the effect menu

    juce::ComboBox* effectMenu() const { return menus[0]; }

private:
    void addKnob (juce::AudioProcessorValueTreeState& state, int k, const Setup& setup);
    // A toggle bound to its parameter, with its look and colours.
    void addButton (juce::TextButton& b, juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                    juce::LookAndFeel& look, juce::uint32 onColour, juce::uint32 textOn, juce::uint32 textOff);
    bool isBusy() const;
    void stepEffect (const juce::String& arrowId);
    void handleEffectChange();

    const bool withUpDownButtons;
    const bool onOffGreyForEveryEmptyType;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_EffectSlotEditor)
};
