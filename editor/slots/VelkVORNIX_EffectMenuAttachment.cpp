/*
 * Keeps an effect menu and its effect-type parameter in step, in both directions. Parameter
 * changes come through the ParameterAttachment to setValue, which selects the matching item with
 * followingParameter raised. Menu changes come to comboBoxChanged, which writes the item's
 * normalised position back to the parameter, unless the flag shows that the change came from the
 * parameter.
 */
#include "editor/slots/VelkVORNIX_EffectMenuAttachment.h"
#include "engine/EffectTypes.h"

std::unique_ptr<VelkVORNIX_EffectMenuAttachment> VelkVORNIX_EffectMenuAttachment::create (juce::AudioProcessorValueTreeState& state,
                                                                                         const juce::String& parameterId,
                                                                                         juce::ComboBox& menu)
{
    // A missing parameter gives null, and the slot editor then keeps no attachment for the menu.
    if (auto* parameter = state.getParameter (parameterId))
        return std::make_unique<VelkVORNIX_EffectMenuAttachment> (*parameter, menu, state.undoManager);

    return nullptr;
}

VelkVORNIX_EffectMenuAttachment::VelkVORNIX_EffectMenuAttachment (juce::RangedAudioParameter& parameter,
                                                                  juce::ComboBox& menu,
                                                                  juce::UndoManager* undoManager)
    : comboBox (menu),
      storedParameter (parameter),
      attachment (parameter, [this] (float f) { setValue (f); }, undoManager)
{
    // The menu takes the parameter's value before this object starts listening, so the first sync
    // never writes back.
    attachment.sendInitialUpdate();
    comboBox.addListener (this);
}

VelkVORNIX_EffectMenuAttachment::~VelkVORNIX_EffectMenuAttachment()
{
    comboBox.removeListener (this);
}

void VelkVORNIX_EffectMenuAttachment::setValue (float newValue)
{
    // The entry of the type the engine plays: a value between two entries (automation) shows
    // the lower one, as the engine truncates.
    const auto index = juce::jlimit (0, comboBox.getNumItems() - 1, velk::effectTypeFromValue (newValue));

    // An unchanged selection sends no notification.
    if (index == comboBox.getSelectedItemIndex())
        return;

    // The menu's listeners hear of the change at once, while this flag is up.
    const juce::ScopedValueSetter<bool> following (followingParameter, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void VelkVORNIX_EffectMenuAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (followingParameter)
        return;

    const auto numItems = comboBox.getNumItems();
    const auto selected = (float) comboBox.getSelectedItemIndex();
    // The index is spread evenly over 0..1: with 5 items, index 2 gives 0.5. A menu of one item or
    // none gives 0.
    const auto normalised = numItems > 1 ? selected / (float) (numItems - 1) : 0.0f;

    // The value is converted to the parameter's range and sent as one complete gesture, which
    // hosts record as a single edit.
    attachment.setValueAsCompleteGesture (storedParameter.convertFrom0to1 (normalised));
}
