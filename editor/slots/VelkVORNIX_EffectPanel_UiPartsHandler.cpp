/*
 * Sets up the controls of one band effect slot on that slot's parameters. It builds a Setup with
 * Up and Down buttons, and the shared slot editor creates the knobs, buttons, menu and attachments
 * from it. Mouse down and drag do nothing here, and mouse up restores full opacity.
 */
#include "editor/slots/VelkVORNIX_EffectPanel_UiPartsHandler.h"

namespace
{
    VelkVORNIX_EffectSlotEditor::Setup bandSlotSetup (int band, int slotIndex)
    {
        static const char* const prefixes[] = { "lowband", "midband", "highband" };
        // Out-of-range bands are clamped to 0..2. Band 1, slot index 2 gives "midband_fxslot3",
        // "midband_slotonoff3" and knobs "midband_fx3knob1" onwards.
        const juce::String prefix = prefixes[juce::jlimit (0, 2, band)];
        const juce::String n (slotIndex + 1);

        VelkVORNIX_EffectSlotEditor::Setup setup;
        setup.typeId = prefix + "_fxslot" + n;
        setup.onOffId = prefix + "_slotonoff" + n;

        for (int k = 1; k <= velkslots::numKnobs; ++k)
            setup.knobIds.add (prefix + "_fx" + n + "knob" + juce::String (k));

        for (int b = 1; b <= velkslots::numFunctionButtons; ++b)
            setup.buttonIds.add (prefix + "_fx" + n + "button" + juce::String (b));

        setup.withUpDownButtons = true;
        // slotIndex also goes into the Up and Down component ids, such as "Up2".
        setup.slotIndex = slotIndex;
        setup.valuePopupOnHover = false;
        setup.onOffGreyForEveryEmptyType = false;
        return setup;
    }
}

VelkVORNIX_EffectPanel_UiPartsHandler::VelkVORNIX_EffectPanel_UiPartsHandler (juce::AudioProcessorValueTreeState& state,
                                                                              int band, int slot)
    : VelkVORNIX_EffectSlotEditor (state, bandSlotSetup (band, slot)),
      slotIndex (slot)
{
}

VelkVORNIX_EffectPanel_UiPartsHandler::~VelkVORNIX_EffectPanel_UiPartsHandler() = default;

void VelkVORNIX_EffectPanel_UiPartsHandler::mouseUp (const juce::MouseEvent&)
{
    // Any lowered opacity returns to 1 when the mouse is released over the panel.
    if (getAlpha() < 1.0f)
        setAlpha (1.0f);
}
