/*
 * Builds the master input and output panel: three knobs for input, pan and output, toggle buttons
 * for limit and bypass, a lock toggle and a stereo meter. Each control is bound to a parameter
 * through an attachment. resized places everything as fractions of the panel's width and height,
 * and paint draws the captioned ground with a darker strip behind the meter. The knobs' parameter
 * IDs come from parameterIds in the same order as knobNames.
 */
#include "editor/VelkVORNIX_InOutPanel.h"
#include "editor/VelkKnobValueText.h"
#include "editor/VelkPanelKnob.h"
#include "editor/VelkPanelLayout.h"

using VelkPanelLayout::rnd;

juce::String VelkVORNIX_InOutPanel::CustomSliderInOut::getTextFromValue (double value)
{
    // The suffix alone picks the format: Input and Output carry "dB", and Pan carries an empty
    // suffix.
    return getTextValueSuffix() == "dB" ? VelkKnobValueText::decibels (value)
                                        : VelkKnobValueText::pan (value);
}

VelkVORNIX_InOutPanel::VelkVORNIX_InOutPanel (juce::AudioProcessorValueTreeState& state)
{
    const char* const knobNames[] = { "Input", "Pan", "Output" };
    const char* const knobSuffixes[] = { "dB", "", "dB" };

    // knobs[k] is bound to parameterIds[k]. resized relies on this order: Input at index 0, Pan at
    // 1, Output at 2.
    for (int k = 0; k < 3; ++k)
    {
        auto* knob = knobs.add (new CustomSliderInOut());
        VelkPanelKnob::setUpBipolar (*knob, bipolarKnobLook, *this);
        knob->setName (knobNames[k]);
        knob->setTextValueSuffix (knobSuffixes[k]);
        setKnobVelocityMode (*knob);
        addAndMakeVisible (knob);
        // The attachment is made after the knob is set up, so the parameter's range and value land
        // on a finished knob.
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterIds[k], *knob));
    }

    const char* const buttonNames[] = { "Limit Buttons", "Bypass Buttons" };
    const char* const buttonTexts[] = { "Limit", "Bypass" };
    const char* const buttonParameters[] = { "master_limit", "master_bypass" };

    // buttons[0] is Limit and buttons[1] is Bypass, which is the order resized places them in.
    for (int b = 0; b < 2; ++b)
    {
        auto* button = buttons.add (new juce::TextButton (buttonNames[b]));
        button->setButtonText (buttonTexts[b]);
        button->setLookAndFeel (&flatButtonLook);
        button->setClickingTogglesState (true);
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff404040));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
        button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff909090));
        button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        addAndMakeVisible (button);
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, buttonParameters[b], *button));
    }

    lockButton.setLookAndFeel (&lockButtonLook);
    lockButton.setClickingTogglesState (true);
    lockButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff575757));
    lockButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffffff));
    addAndMakeVisible (lockButton);
    // This toggle is bound to the "inout_lock" parameter, like the other switches.
    lockAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "inout_lock", lockButton);

    addAndMakeVisible (meter);
    setOpaque (true);
}

VelkVORNIX_InOutPanel::~VelkVORNIX_InOutPanel() = default;

void VelkVORNIX_InOutPanel::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    // jmin keeps t from going negative when the rounded value would exceed H.
    const int t = H - juce::jmin (H, rnd (0.82f, H));
    const int a = juce::jmin (rnd (0.55f, W), W);
    // b is capped at W - a, so the width passed on, W - a - b, never drops below zero.
    const int b = juce::jmin (rnd (0.035f, W), W - a);
    paintCaptionedGround (g, t, "INPUT / OUTPUT", 0.58f, b, W - a - b);

    // Darkens the strip that the meter lies across.
    const int y = juce::jmin (rnd (0.745f, H), H);
    g.setColour (juce::Colour (0x3f1d1d1d));
    g.fillRect (0, y, W, H - y);
}

void VelkVORNIX_InOutPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int s = rnd (0.235f, W), bw = rnd (0.179f, W), bh = rnd (0.088f, H);
    const int by = rnd (0.046f, H), d = rnd (0.007f, H);

    knobs[0]->setBounds (rnd (0.05f, W), rnd (0.38f, H), s, s);
    // Pan is centred horizontally and sits higher than Input and Output.
    knobs[1]->setBounds (rnd (0.5f, W) - s / 2, rnd (0.23f, H), s, s);
    // Output mirrors Input, measured from the right edge.
    knobs[2]->setBounds (W - rnd (0.05f, W) - s, rnd (0.38f, H), s, s);

    const int limitX = rnd (0.48f, W);
    const int bypassX = limitX + bw + rnd (0.025f, W);
    buttons[0]->setBounds (limitX, by, bw, bh);
    buttons[1]->setBounds (bypassX, by, bw, bh);

    // The lock starts after Bypass plus a gap but never beyond the 0.975 limit. Its width is
    // whatever is left up to that limit, so it can be zero.
    const int lockX = juce::jmin (bypassX + bw + rnd (0.05f, W), rnd (0.975f, W));
    lockButton.setBounds (lockX, by + d, rnd (0.975f, W) - lockX, juce::jmax (bh - 2 * d, 0));

    // Laid out upright, then turned a quarter turn clockwise into a horizontal bar.
    const int mw = rnd (0.1f, W), mh = rnd (1.05f, H);
    meter.setBounds (rnd (0.1f, W), rnd (0.106f, H), mw, mh);
    // The transform is applied on top of the bounds, in the parent's space, so the translation
    // decides where the turned meter ends up.
    meter.setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                            .translated ((float) (rnd (0.858f, W) + mw), (float) (mh - rnd (0.383f, H))));
}
