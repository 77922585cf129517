/*
 * Builds the strip under the bands: two rotary knobs tied to "lowmid_freq" and "midhigh_freq",
 * each shown by a label that shares the knob's value, over a painted picture of the split and two
 * caption boxes; paint and resized work only from the current size.
 */
#include "editor/CrossBandPanel.h"
#include "editor/VelkPanelKnob.h"
#include "editor/VelkPanelLayout.h"

using VelkPanelLayout::rnd;
using VelkPanelLayout::trunc;

namespace
{
    // Index 0 is the low/mid crossover and 1 the mid/high one, in all three arrays.
    const char* const knobNames[] = { "Low/Mid", "Mid/High" };
    const char* const parameterIds[] = { "lowmid_freq", "midhigh_freq" };
    const char* const readoutNames[] = { "low/mid", "mid/high" };
}

CrossBandPanel::CrossBandPanel (juce::AudioProcessorValueTreeState& state)
{
    for (int i = 0; i < 2; ++i)
    {
        auto& knob = knobs[i];
        // A half turn over the top: nine o'clock at 0, three o'clock at 1.
        VelkPanelKnob::setUp (knob, crossFreqKnobLook, 1.5f * juce::MathConstants<float>::pi, 2.5f * juce::MathConstants<float>::pi);
        knob.setName (knobNames[i]);
        setKnobVelocityMode (knob);
        addAndMakeVisible (knob);
        // The attachment sets the knob from the parameter at once and writes the knob's moves back
        // to it.
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterIds[i], knob));

        auto& readout = readouts[i];
        readout.setName (readoutNames[i]);
        readout.setLookAndFeel (&crossFreqLabelLook);
        addAndMakeVisible (readout);
        readout.setJustificationType (juce::Justification::centred);
        readout.setEditable (false, false, false);
        readout.getTextValue().referTo (knob.getValueObject());
        readout.setColour (juce::Label::textColourId, juce::Colour (0xff989898));
    }

    // Opaque holds because paint fills the whole area before drawing anything else.
    setOpaque (true);
}

CrossBandPanel::~CrossBandPanel() = default;

void CrossBandPanel::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    g.fillAll (crossoverBackgroundColour);

    // The split: a line at a fifth of the height, crossed by an X at each crossover point.
    const auto a = (float) rnd (0.04f, W), b = (float) rnd (0.333333f, W), e = (float) rnd (0.666667f, W);
    const auto c = (float) rnd (0.2f, H), h = (float) H, w = (float) W;
    const auto t = (float) juce::jmax (rnd (0.0025f, W), 1);

    g.setColour (crossoverLineColour);
    g.drawLine (0.0f, c, b - a, c, t);
    // Each crossover point is two diagonals from the line down to the bottom edge, spanning b - a
    // to b + a.
    g.drawLine (b - a, c, b + a, h, t);
    g.drawLine (b - a, h, b + a, c, t);
    g.drawLine (b + a, c, e - a, c, t);
    g.drawLine (e - a, c, e + a, h, t);
    g.drawLine (e - a, h, e + a, c, t);
    g.drawLine (e + a, c, w, c, t);

    const int y0 = juce::jmin (rnd (0.4f, H), H);
    // The clamps keep y0 inside the height and hb within what lies below it, so bh = H - y0 - hb,
    // about 0.39 of the height, never goes negative.
    const int hb = juce::jmin (rnd (0.21f, H), H - y0);
    const int bh = H - y0 - hb;
    const int bw = rnd (0.12f, W);
    const int x0 = rnd (0.373f, W);
    // The second box starts one box width plus a small gap after the first.
    const int x1 = x0 + bw + rnd (0.013f, W);

    const juce::Font font ("Robot Bold", (float) (int) (0.93f * (float) bh), juce::Font::bold);

    for (auto [x, caption] : { std::pair { x0, "LOW / MID" }, std::pair { x1, "MID / HIGH" } })
    {
        const juce::Rectangle<int> box (x, y0, bw, bh);
        g.setColour (juce::Colour (0xff383838));
        g.fillRect (box);
        g.setColour (juce::Colour (0xff989898));
        g.setFont (font);
        g.drawFittedText (caption, box, juce::Justification::centred, 1, 0.5f);
    }
}

void CrossBandPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    const int s = rnd (1.3f, H);

    knobs[0].setBounds (rnd (0.18f, W), rnd (0.35f, H), s, s);
    knobs[1].setBounds (rnd (0.738f, W), rnd (0.35f, H), s, s);
    readouts[0].setBounds (rnd (0.03f, W), rnd (0.38f, H), trunc (0.13f, W), trunc (0.45f, H));
    readouts[1].setBounds (rnd (0.833f, W), rnd (0.38f, H), trunc (0.13f, W), trunc (0.45f, H));
}
