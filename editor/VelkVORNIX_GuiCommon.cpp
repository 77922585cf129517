#include "editor/VelkVORNIX_GuiCommon.h"

VelkVORNIX_GuiCommon::VelkVORNIX_GuiCommon() = default;

VelkVORNIX_GuiCommon::~VelkVORNIX_GuiCommon()
{
    stopTimer();
    cancelPendingUpdate();
}

void VelkVORNIX_GuiCommon::setKnobVelocityMode (juce::Slider& knob)
{
    knob.setVelocityModeParameters (1.12, 1, 0.01, true, juce::ModifierKeys::ctrlAltCommandModifiers);
}
