/*
 * Draws the crossover readouts. drawLabel paints a rounded box and reads the knob value from the
 * label's text Value. readoutText chooses the crossover processor's static mapping by label name
 * and turns the result into text. The text is drawn fitted to one line above a bottom strip.
 * getLabelFont returns the label's own font, but drawLabel sets its own font.
 */
#include "lookandfeel/knobs_menus/VelkCLAF_CrossFreqLabel.h"
#include "engine/ThreeBandSplitProcessor.h"

juce::String VelkCLAF_CrossFreqLabel::readoutText (const juce::String& labelName, double knobValue)
{
    float frequency;

    if (labelName == "low/mid")
        frequency = ThreeBandSplitProcessor::lowMidFrequencyFor ((float) knobValue);
    else if (labelName == "mid/high")
        frequency = ThreeBandSplitProcessor::midHighFrequencyFor ((float) knobValue);
    else
        return {};

    // Single precision throughout, as the crossover computes it; truncated, never rounded up.
    const float tenths = frequency * 10.0f;
    // Example: 254.97 Hz gives 2549.7 tenths, floored to 2549, which shows as 254.9. A
    // decimal-places argument of 0 asks JUCE for its default number format, not for zero decimals.
    const float shown = std::floor (tenths) * 0.1f;
    return juce::String ((double) shown, 0) + "Hz";
}

void VelkCLAF_CrossFreqLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth(), h = label.getHeight();

    g.setColour (juce::Colour (0xff333333));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) w, (float) h, 4.0f);

    // The strip is 3 % of the height, truncated, so labels under 34 pixels high (33 × 0.03 = 0.99)
    // have no strip.
    const int bottomStrip = juce::jmin ((int) ((float) h * 0.03f), h);
    const juce::Rectangle<int> textArea (0, 0, w, h - bottomStrip);

    g.setFont (juce::Font ("Robot Bold Italic", (float) h * 0.93f, juce::Font::italic));

    const auto text = readoutText (label.getName(), (double) label.getTextValue().getValue());

    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (text, textArea, label.getJustificationType(), 1, 0.5f);
}

juce::Font VelkCLAF_CrossFreqLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}
