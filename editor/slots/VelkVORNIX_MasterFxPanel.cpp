/*
 * Frames one MasterFxSlotPanel child. The constructor creates the child and registers it under the
 * ID "master_fxslot". paint draws a white background, a dark border, a caption strip across the
 * top and a strip across the bottom. resized places the child between the two strips. Every size
 * is a fraction of the component's width or height, so the frame scales with it.
 * resetSlotToDefaults passes the core's slot notice on to the child.
 */
#include "editor/slots/VelkVORNIX_MasterFxPanel.h"

using juce::roundToInt;

VelkVORNIX_MasterFxPanel::VelkVORNIX_MasterFxPanel (juce::AudioProcessorValueTreeState& state, juce::Value busy)
{
    slotPanel = std::make_unique<MasterFxSlotPanel> (state, busy);
    addAndMakeVisible (*slotPanel);
    slotPanel->setComponentID ("master_fxslot");
    setOpaque (true);
}

VelkVORNIX_MasterFxPanel::~VelkVORNIX_MasterFxPanel()
{
    slotPanel.reset();
}

void VelkVORNIX_MasterFxPanel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const float fw = (float) w;
    const float fh = (float) h;

    g.fillAll (juce::Colour (0xffffffff));

    g.setColour (juce::Colour (0xff323232));
    // The border is 1 per cent of the width, so a 400 px panel gets a 4 px line.
    g.drawRect (getLocalBounds().toFloat(), (float) roundToInt (0.01f * fw));

    // The strip is the top 19 per cent. For h = 200, round(162) = 162, so the strip is 38 px; jmin
    // keeps the result at 0 or more.
    const int strip = h - juce::jmin (h, roundToInt (0.81f * fh));
    g.setColour (captionStripColour);
    g.fillRect (0, 0, w, strip);

    // The caption takes the strip's left 40 per cent, after a margin of 1 per cent.
    const int captionRight = w - juce::jmin (w, roundToInt (0.6f * fw));
    const int captionX = juce::jmin (captionRight, roundToInt (0.01f * fw));
    g.setColour (captionTextColour);
    // The font height is 63 per cent of the strip, truncated: 0.63 x 38 = 23.94 gives 23.
    g.setFont (juce::Font ("Robot Bold", (float) (int) (0.63f * (float) strip), juce::Font::bold));
    g.drawFittedText ("MASTER FX", captionX, 0, captionRight - captionX, strip, juce::Justification::centred, 1, 0.5f);

    // The bottom strip starts at 85 per cent of the height: rows 170..199 for h = 200.
    const int bottom = juce::jmin (h, roundToInt (0.85f * fh));
    g.setColour (captionStripColour);
    g.fillRect (0, bottom, w, h - bottom);
}

void VelkVORNIX_MasterFxPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int x = juce::jmin (w, roundToInt (0.021f * (float) w));
    const int y = juce::jmin (h, roundToInt (0.22f * (float) h));
    // Margins are 2.1 per cent on each side, 22 per cent at the top and 18.3 per cent at the
    // bottom. For 400 x 200: x = 8, width = 384, y = 44, height = 200 - 44 - 37 = 119. The child
    // then sits between the top strip (ends at 38) and the bottom strip (starts at 170).
    const int width = w - x - juce::jmin (w - x, roundToInt (0.021f * (float) w));
    const int height = h - y - juce::jmin (h - y, roundToInt (0.183f * (float) h));

    if (slotPanel != nullptr)
        slotPanel->setBounds (x, y, width, height);
}

void VelkVORNIX_MasterFxPanel::resetSlotToDefaults (const juce::String& key, const juce::String& value)
{
    // A value of "0" leaves the slot as it is.
    if (key == "fxslot" && value != "0" && slotPanel != nullptr)
        slotPanel->resetSlotToDefaults();
}
