#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>

// Binds an effect menu to its effect-type parameter like JUCE's combo-box attachment (item index
// = parameter value; a value between two items shows the type the engine plays, its whole part),
// and tells whether a change of the menu follows the parameter (automation, undo, snapshots,
// state and preset reads, the core's menus) or was made on the menu itself.
class VelkVORNIX_EffectMenuAttachment : private juce::ComboBox::Listener
{
public:
    // Null when the state holds no such parameter.
    static std::unique_ptr<VelkVORNIX_EffectMenuAttachment> create (juce::AudioProcessorValueTreeState& state,
                                                                    const juce::String& parameterId,
                                                                    juce::ComboBox& menu);

    VelkVORNIX_EffectMenuAttachment (juce::RangedAudioParameter& parameter, juce::ComboBox& menu,
                                     juce::UndoManager* undoManager);
    ~VelkVORNIX_EffectMenuAttachment() override;

    // True while the menu is being moved to the parameter's value.
    bool isFollowingParameter() const noexcept { return followingParameter; }

private:
    void setValue (float newValue);
    void comboBoxChanged (juce::ComboBox*) override;

    juce::ComboBox& comboBox;
    juce::RangedAudioParameter& storedParameter;
    juce::ParameterAttachment attachment;
    bool followingParameter = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_EffectMenuAttachment)
};
