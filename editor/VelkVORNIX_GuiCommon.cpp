/*
 * Shared base for the panels: stops its timer and async updates on destruction, gives knobs a
 * common drag set-up and paints a captioned ground.
 */
#include "editor/VelkVORNIX_GuiCommon.h"

VelkVORNIX_GuiCommon::VelkVORNIX_GuiCommon() = default;

VelkVORNIX_GuiCommon::~VelkVORNIX_GuiCommon()
{
    // Neither callback may run once the panel is being destroyed.
    stopTimer();
    cancelPendingUpdate();
}

void VelkVORNIX_GuiCommon::setKnobVelocityMode (juce::Slider& knob)
{
    knob.setVelocityModeParameters (1.12, 1, 0.01, true, juce::ModifierKeys::ctrlAltCommandModifiers);
}

void VelkVORNIX_GuiCommon::paintCaptionedGround (juce::Graphics& g, int stripHeight, const juce::String& caption,
                                                 float fontFactor, int captionX, int captionWidth) const
{
    g.fillAll (panelBackgroundColour);
    g.setColour (captionStripColour);
    g.fillRect (0, 0, getWidth(), stripHeight);

    g.setColour (captionTextColour);
    // Size is fontFactor times the strip height, cut to a whole number; the caption stays on one
    // line, squeezed to half width at most.
    g.setFont (juce::Font ("Robot Bold", (float) (int) (fontFactor * (float) stripHeight), juce::Font::bold));
    g.drawFittedText (caption, captionX, 0, captionWidth, stripHeight, juce::Justification::centred, 1, 0.5f);
}
