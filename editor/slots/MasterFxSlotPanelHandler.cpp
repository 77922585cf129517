/*
 * Sets up the master slot's controls by passing a Setup of "masterfx_" parameter ids to the shared
 * slot editor. Knobs and function buttons are numbered from 1, such as "masterfx_knob1" and
 * "masterfx_button1".
 */
#include "editor/slots/MasterFxSlotPanelHandler.h"

namespace
{
    VelkVORNIX_EffectSlotEditor::Setup masterSlotSetup()
    {
        VelkVORNIX_EffectSlotEditor::Setup setup;
        setup.typeId = "masterfx_type";
        setup.onOffId = "masterfx_onoff";

        for (int k = 1; k <= velkslots::numKnobs; ++k)
            setup.knobIds.add ("masterfx_knob" + juce::String (k));

        for (int b = 1; b <= velkslots::numFunctionButtons; ++b)
            setup.buttonIds.add ("masterfx_button" + juce::String (b));

        // Without Up and Down buttons, function button 1 is buttons[1]. Knob values also pop up on
        // hover, and the on/off button is greyed for every empty type.
        setup.withUpDownButtons = false;
        setup.valuePopupOnHover = true;
        setup.onOffGreyForEveryEmptyType = true;
        return setup;
    }
}

MasterFxSlotPanelHandler::MasterFxSlotPanelHandler (juce::AudioProcessorValueTreeState& state)
    : VelkVORNIX_EffectSlotEditor (state, masterSlotSetup())
{
}

MasterFxSlotPanelHandler::~MasterFxSlotPanelHandler() = default;
