/*
 * Builds the master effect slot panel on the master slot controls. The constructor points
 * busyValue at the shared busy value, then brings colours and layout up to the menu's effect and
 * stops the timer. Painting, layout, clicks and menu changes go to the slot editor's shared
 * helpers.
 */
#include "editor/slots/MasterFxSlotPanel.h"

MasterFxSlotPanel::MasterFxSlotPanel (juce::AudioProcessorValueTreeState& state, juce::Value busy)
    : MasterFxSlotPanelHandler (state)
{
    busyValue.referTo (busy);
    setOpaque (true);
    bringUpToDate();
    stopTimer();
}

MasterFxSlotPanel::~MasterFxSlotPanel() = default;

void MasterFxSlotPanel::resetSlotToDefaults()
{
    applyEffectDefaults (effectType);
}

void MasterFxSlotPanel::paint (juce::Graphics& g)
{
    paintSlotBackground (g);
}

void MasterFxSlotPanel::resized()
{
    // The on/off button sits at 3.5% of the width and the menu at 20%.
    layoutSharedRow (0.035f, 0.2f);
    layoutForEffect (selectedMenuType());
}

void MasterFxSlotPanel::timerCallback()
{
    stopTimer();
}

void MasterFxSlotPanel::buttonClicked (juce::Button* b)
{
    handleButtonClick (b);
}

void MasterFxSlotPanel::comboBoxChanged (juce::ComboBox* c)
{
    handleMenuChange (c);
}
