/*
 * Draws a crossover knob with no body. A grey pie-segment track surrounds a centre placed at 0.37
 * of the height, not at mid-height. While the slider is enabled, VelkLookDrawing::fillPointer
 * turns a pointer bar to the slider's position. The bar takes one of two fixed colours, depending
 * on whether the slider is hovered or dragged. A disabled slider shows only the track.
 */
#include "lookandfeel/knobs_menus/VelkCLAF_CrossFreqKnob.h"
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

void VelkCLAF_CrossFreqKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h,
                                               float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                               juce::Slider& slider)
{
    constexpr float pi = juce::MathConstants<float>::pi;

    const float cx = (float) x + 0.5f * (float) w;
    const float cy = (float) y + 0.37f * (float) h;
    const float r = 0.74f * (float) h * 0.5f;
    const float d = r + r;

    g.setColour (juce::Colour (0xff808080));
    juce::Path track;
    // The track's 252° sweep, from 1.4π to 2.8π, is fixed and does not follow the rotary angles
    // passed in. The pointer does follow them, so the two only line up for matching slider
    // settings.
    track.addPieSegment (cx - r, cy - r, d, d, 1.4f * pi, 2.8f * pi, 0.87f);
    track.closeSubPath();
    g.fillPath (track);

    const float t = 0.09f * d;
    juce::Path pointer;
    // This bar runs from 0.8 r to 0.1 r above the origin, longer than the one setPointerBar
    // builds.
    pointer.addRectangle (-0.5f * t, -0.8f * r, t, 0.7f * r);

    const bool active = slider.isMouseOver() || slider.isMouseButtonDown();

    if (slider.isEnabled())
        VelkLookDrawing::fillPointer (g, pointer, rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle),
                                      { cx, cy }, juce::Colour (active ? 0xffddddddu : 0x7affffffu));
}
