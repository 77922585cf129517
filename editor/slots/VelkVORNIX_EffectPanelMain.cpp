/*
 * Builds one band effect slot as the band column shows it. completeSetUp brings the controls up to
 * the menu's effect once busyValue is linked. paint adds a numbered badge to the shared
 * background. resized lays out the shared row, places the Up and Down buttons (buttons[1] and
 * buttons[2]), then lays out the knobs for the menu's effect.
 */
#include "editor/slots/VelkVORNIX_EffectPanelMain.h"

VelkVORNIX_EffectPanelMain::VelkVORNIX_EffectPanelMain (juce::AudioProcessorValueTreeState& state, int band, int slot)
    : VelkVORNIX_EffectPanel_UiPartsHandler (state, band, slot)
{
}

VelkVORNIX_EffectPanelMain::~VelkVORNIX_EffectPanelMain() = default;

void VelkVORNIX_EffectPanelMain::completeSetUp()
{
    bringUpToDate();
}

void VelkVORNIX_EffectPanelMain::paint (juce::Graphics& g)
{
    paintSlotBackground (g);

    // Badge with the slot's own number, which stays when the slot moves in the band's order.
    const bool none = effectType == 0;
    // The badge is a square one shared row high, centred in the top strip. At a height of 200, the
    // strip is 48 and s is 31, so by = 24 - 15 = 9.
    const int s = sharedRowHeight();
    const int bx = juce::roundToInt (0.014f * (float) getWidth());
    const int by = topStripHeight() / 2 - s / 2;
    const juce::Rectangle<int> badge (bx, by, s, s);

    // None gets a fixed grey; any other type gets its table colour.
    g.setColour (none ? juce::Colour (0xff787878) : EffectColourTable[(size_t) velkslots::tableRow (effectType)]);
    g.fillRect (badge);
    g.setColour (juce::Colour (0xff121212));
    g.drawRect (badge, 1);

    g.setColour (juce::Colour (none ? 0xff121212 : 0xff040404));
    g.setFont (juce::Font ("Robot Bold", (float) (int) (0.9f * (float) s), juce::Font::bold));
    g.drawFittedText (juce::String (slotIndex + 1), badge, juce::Justification::centred, 1, 0.3f);
}

void VelkVORNIX_EffectPanelMain::resized()
{
    // The on/off button sits at 9.5% of the width and the menu at 24.3%.
    layoutSharedRow (0.095f, 0.243f);

    const int w = getWidth();
    const int y = sharedRowTop();
    const int h = sharedRowHeight();
    // Up starts at 85% of the width; Down is centred in the space after it. At w = 600 and h = 31:
    // Up spans 510..541, and Down starts at 541 + (600 - 510 - 62) / 2 = 555, leaving 14 px on
    // each side.
    const int u = juce::roundToInt (0.85f * (float) w);

    if (auto* up = buttons[1])
        up->setBounds (u, y, h, h);

    if (auto* down = buttons[2])
        down->setBounds (u + h + (w - u - 2 * h) / 2, y, h, h);

    layoutForEffect (selectedMenuType());
}

void VelkVORNIX_EffectPanelMain::buttonClicked (juce::Button* b)
{
    handleButtonClick (b);
}

void VelkVORNIX_EffectPanelMain::comboBoxChanged (juce::ComboBox* c)
{
    handleMenuChange (c);
}
