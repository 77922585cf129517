/*
 * Six bipolar knobs and an on/off button, each bound to a parameter of the value tree state. Gains
 * read as decibels and frequencies through the equaliser engine's own curves; paint fills a
 * captioned ground and resized lays the knobs out in two rows scaled to the panel.
 */
#include "editor/VelkVORNIX_3BandEqPanel.h"
#include "editor/VelkKnobValueText.h"
#include "editor/VelkPanelKnob.h"
#include "editor/VelkPanelLayout.h"
#include "engine/Velk3BandEqProcessor.h"

using VelkPanelLayout::rnd;

juce::String VelkVORNIX_3BandEqPanel::CustomSliderEq::getTextFromValue (double value)
{
    // The suffix, "dB" for the first three knobs set in the constructor, chooses between gain and
    // frequency text.
    if (getTextValueSuffix() == "dB")
        return VelkKnobValueText::decibels (value);

    // The engine's own curves, so the text names the frequency the equaliser uses.
    const auto v = (float) value;
    const auto& name = getName();
    // A name none of the three tests matches leaves f at 0, so the text reads "0.00Hz".
    float f = 0.0f;

    if (name == "Low Freq")       f = Velk3BandEqProcessor::lowFrequencyFor (v);
    else if (name == "Mid Freq")  f = Velk3BandEqProcessor::midFrequencyFor (v);
    else if (name == "High Freq") f = Velk3BandEqProcessor::highFrequencyFor (v);

    return VelkKnobValueText::twoDecimals ((double) f) + getTextValueSuffix();
}

VelkVORNIX_3BandEqPanel::VelkVORNIX_3BandEqPanel (juce::AudioProcessorValueTreeState& state)
{
    const char* const names[] = { "Low Gain", "Mid Gain", "High Gain", "Low Freq", "Mid Freq", "High Freq" };

    for (int i = 0; i < 6; ++i)
    {
        auto& knob = knobs[i];
        VelkPanelKnob::setUpBipolar (knob, bipolarKnobLook, *this);
        // getTextFromValue matches these names, so a renamed frequency knob would show 0 Hz.
        knob.setName (names[i]);
        knob.setTextValueSuffix (i < 3 ? "dB" : "Hz");
        setKnobVelocityMode (knob);
        addAndMakeVisible (knob);
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterIds[i], knob));
    }

    onOffButton.setButtonText ("On/Off Button");
    onOffButton.setLookAndFeel (&flatButtonLook);
    onOffButton.setClickingTogglesState (true);
    onOffButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00dddddd));
    onOffButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0x003f3f3f));
    onOffButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff101010));
    onOffButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffaaaaaa));
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, "mastereq_onoff", onOffButton));
    addAndMakeVisible (onOffButton);

    setOpaque (true);
}

VelkVORNIX_3BandEqPanel::~VelkVORNIX_3BandEqPanel() = default;

void VelkVORNIX_3BandEqPanel::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    // For H = 200, rnd gives 173, so t = 27; jmin keeps t from going below zero.
    const int t = H - juce::jmin (H, rnd (0.865f, H));
    const int a = juce::jmin (rnd (0.5f, W), W);
    // With W = 300, a = 150 and c = 36, leaving 114 for the last argument; capping c at W - a
    // keeps that width from going negative.
    const int c = juce::jmin (rnd (0.12f, W), W - a);
    paintCaptionedGround (g, t, "3-BAND EQ", 0.63f, c, W - a - c);
}

void VelkVORNIX_3BandEqPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // W = 400 gives s = 84, x0 = 34 and step = 40 + 84 = 124, so the columns start at 34, 158 and
    // 282.
    const int s = rnd (0.21f, W), x0 = rnd (0.084f, W), step = rnd (0.1f, W) + s;
    const int y1 = rnd (0.195f, H), y2 = y1 + s + rnd (0.0536f, H);

    for (int i = 0; i < 3; ++i)
    {
        knobs[i].setBounds (x0 + i * step, y1, s, s);
        knobs[i + 3].setBounds (knobs[0].getX() + i * step, y2, s, s);
    }

    onOffButton.setBounds (rnd (0.02f, W), rnd (0.02f, H), rnd (0.13f, W), rnd (0.1f, H));
}
