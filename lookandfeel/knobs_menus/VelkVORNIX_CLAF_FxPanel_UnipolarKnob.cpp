/*
 * Paints a rotary slider as one continuous track with a body, a pointer, a caption and corner
 * brackets on hover. The paths and areas are kept in members and rebuilt only when cacheKey
 * reports a new area or slider. drawRotarySlider paints them in order: brackets, ring, body,
 * pointer, caption.
 */
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_FxPanel_UnipolarKnob.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
}

void VelkVORNIX_CLAF_FxPanel_UnipolarKnob::rebuildGeometry (juce::Rectangle<int> area, int W, int H)
{
    const auto fw = (float) area.getWidth();

    knob = VelkLookDrawing::KnobCircle::inArea (area.getX(), area.getY(), area.getWidth(), area.getHeight());

    ringPath.clear();
    // The track runs clockwise from 1.25π to 2.75π, 270° centred on the top, which leaves a 90°
    // gap at the bottom.
    ringPath.addPieSegment (knob.left, knob.top, knob.diameter, knob.diameter, 1.25f * pi, 2.75f * pi, ringInnerFraction);
    ringPath.closeSubPath();

    VelkLookDrawing::fitKnobBody (ringPath, knob.centre(), bezelArea, bodyArea, bodyPath);

    VelkLookDrawing::setPointerBar (pointerPath, 0.12f * knob.diameter, knob.radius);

    const int captionTop = juce::jmin (H, (int) (0.79f * (float) H));
    // The caption starts at 79% of H and leaves one pixel below it when there is room. H=100 gives
    // top 79 and height 20; when no room is left the height is 0 rather than −1.
    captionArea = { 0, captionTop, W, H - captionTop - juce::jmin (1, H - captionTop) };

    cornerPath.clear();
    VelkLookDrawing::addCornerBrackets (cornerPath, (float) W, (float) H, (float) (int) (0.13f * (float) W));

    // The thickness is 6% of the area width, with a floor of 1 px.
    cornerThickness = juce::jmax (1.0f, 0.06f * fw);
}

void VelkVORNIX_CLAF_FxPanel_UnipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h,
                                                             float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                             juce::Slider& slider)
{
    if (cacheKey.changesFor ({ x, y, w, h }, slider))
        rebuildGeometry ({ x, y, w, h }, slider.getWidth(), slider.getHeight());

    if (slider.isMouseOverOrDragging() && slider.isEnabled())
        VelkLookDrawing::strokeCornerBrackets (g, cornerPath, cornerThickness, juce::Colours::black);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (ringPath);

    VelkLookDrawing::paintKnobBody (g, bezelArea, bodyArea, bodyPath, 0.12f,
                                    slider.findColour (juce::Slider::thumbColourId));

    VelkLookDrawing::fillPointer (g, pointerPath, rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle),
                                  knob.centre(), slider.findColour (juce::Slider::rotarySliderFillColourId));

    // The font height is 1.2 times the caption height, truncated: 20 gives 24.
    g.setFont (juce::Font ("Robot Medium", (float) (int) (1.2f * (float) captionArea.getHeight()), juce::Font::bold));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.drawFittedText (slider.getName(), captionArea, juce::Justification::centred, 1, 0.5f);
}
