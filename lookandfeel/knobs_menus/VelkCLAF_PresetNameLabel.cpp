/*
 * Draws the label's text only, with no background. The font is bold at 90 % of the label height.
 * The text is centred in the bounds less the border size, on one line, and may shrink horizontally
 * to half scale to fit.
 */
#include "lookandfeel/knobs_menus/VelkCLAF_PresetNameLabel.h"

void VelkCLAF_PresetNameLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setFont (juce::Font ("Robot Bold", (float) label.getHeight() * 0.9f, juce::Font::bold));
    g.setColour (label.findColour (juce::Label::textColourId));

    const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    g.drawFittedText (label.getText(), textArea, juce::Justification::centred, 1, 0.5f);
}

juce::Font VelkCLAF_PresetNameLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
