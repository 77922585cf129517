/*
 * Paints a rotary slider as a track split at the top, a triangle mark above the gap, a body, a
 * pointer, a caption and a pair of end marks. drawRotarySlider calls rebuildGeometry only when
 * cacheKey reports a new area or slider, so the paths and areas in the members belong to whichever
 * slider last changed the key. It then paints in order: hover brackets, track and mark, body,
 * pointer, caption, marks. getSliderPopupPlacement lets the value bubble open on any side.
 */
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_BipolarKnob.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
}

void VelkVORNIX_CLAF_BipolarKnob::rebuildGeometry (juce::Rectangle<int> area, int W, int H)
{
    const auto fw = (float) area.getWidth(), fW = (float) W, fH = (float) H;

    knob = VelkLookDrawing::KnobCircle::inArea (area.getX(), area.getY(), area.getWidth(), area.getHeight());

    ringPath.clear();
    // JUCE measures these angles clockwise from 12 o'clock, so 2π is the top. The two halves cover
    // 1.3π–1.95π and 2.05π–2.7π, leaving a 0.1π (18°) gap centred on the top.
    ringPath.addPieSegment (knob.left, knob.top, knob.diameter, knob.diameter, 1.3f * pi, 1.95f * pi, ringInnerFraction);
    ringPath.closeSubPath();
    ringPath.addPieSegment (knob.left, knob.top, knob.diameter, knob.diameter, 2.05f * pi, 2.7f * pi, ringInnerFraction);
    ringPath.closeSubPath();

    centreMarkPath.clear();
    // The base spans 44–56% of the component width along its top edge, and the tip sits at the
    // knob's centre x. For W=100 and H=120 the base runs from 44 to 56 and the tip lands at y=11,
    // since 11.4 is truncated.
    centreMarkPath.addTriangle ((float) (int) (0.44f * fW), 0.0f,
                                (float) (int) (0.56f * fW), 0.0f,
                                knob.centreX, (float) (int) (0.095f * fH));

    // This must follow the ring, because the body is fitted from ringPath.
    VelkLookDrawing::fitKnobBody (ringPath, knob.centre(), bezelArea, bodyArea, bodyPath);

    VelkLookDrawing::setPointerBar (pointerPath, 0.12f * knob.diameter, knob.radius);

    // The caption takes the bottom 20% of the component. jmin keeps its top at or above H, so the
    // height is never negative; H=120 gives top 96 and height 24.
    const int captionTop = juce::jmin ((int) (0.8f * fH), H);
    captionArea = { 0, captionTop, W, H - captionTop };

    cornerPath.clear();
    VelkLookDrawing::addCornerBrackets (cornerPath, fW, fH, (float) (int) (0.12f * fW));

    // The thickness is 5% of the area width, but never under 1 px: an 80 px area gives 4, a 10 px
    // area gives 1.
    cornerThickness = juce::jmax (1.0f, 0.05f * fw);
}

void VelkVORNIX_CLAF_BipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h,
                                                    float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                    juce::Slider& slider)
{
    // The component's size, not the painting area, lays out the caption, the marks and the centre
    // triangle.
    const int W = slider.getWidth(), H = slider.getHeight();

    if (cacheKey.changesFor ({ x, y, w, h }, slider))
        rebuildGeometry ({ x, y, w, h }, W, H);

    // The brackets are drawn first so that everything after them paints on top.
    if (slider.isMouseOverOrDragging() && slider.isEnabled())
        VelkLookDrawing::strokeCornerBrackets (g, cornerPath, cornerThickness, juce::Colour (0xff6c6c6c));

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (ringPath);
    g.fillPath (centreMarkPath);

    VelkLookDrawing::paintKnobBody (g, bezelArea, bodyArea, bodyPath, 0.08f,
                                    slider.findColour (juce::Slider::thumbColourId));

    // sliderPos 0.5 puts the pointer halfway between the start and end angles.
    VelkLookDrawing::fillPointer (g, pointerPath, rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle),
                                  knob.centre(), slider.findColour (juce::Slider::rotarySliderFillColourId));

    const auto textColour = slider.findColour (juce::Slider::textBoxTextColourId);
    // The font height is 1.05 times the caption height, truncated: a 24 px caption gives 25.
    g.setFont (juce::Font ("Robot Medium", (float) (int) (1.05f * (float) captionArea.getHeight()), juce::Font::bold));
    g.setColour (textColour);
    g.drawFittedText (slider.getName(), captionArea, juce::Justification::centred, 1, 0.5f);

    juce::String leftMark, rightMark;
    juce::Rectangle<int> markBox;

    // "Pan" gets L/R marks in a taller box, an "Hz" suffix gets no marks at all, and anything else
    // gets -/+.
    if (slider.getName() == "Pan")
    {
        g.setFont (0.14f * (float) H);
        // The box is inset by k on each side. A diameter of 80 gives k=10 (9.6 rounded) and a
        // width of W−20, clamped at 0.
        const int k = juce::roundToInt (0.12f * knob.diameter);
        markBox = { k, (int) (0.64f * (float) H), juce::jmax (0, W - 2 * k), (int) (0.2f * (float) H) };
        leftMark = "L";
        rightMark = "R";
    }
    else if (slider.getTextValueSuffix() == "Hz")
    {
        return;
    }
    else
    {
        const int k = juce::roundToInt (0.1f * knob.diameter);
        markBox = { k, (int) (0.64f * (float) H), juce::jmax (0, W - 2 * k), (int) (0.14f * (float) H) };
        leftMark = "-";
        rightMark = "+";
    }

    // Both marks share one box; left and right justification push them to its two ends.
    g.setColour (textColour.withAlpha ((juce::uint8) 0xcc));
    g.drawFittedText (leftMark, markBox, juce::Justification::left, 1, 0.5f);
    g.drawFittedText (rightMark, markBox, juce::Justification::right, 1, 0.5f);
}

int VelkVORNIX_CLAF_BipolarKnob::getSliderPopupPlacement (juce::Slider&)
{
    return juce::BubbleComponent::above | juce::BubbleComponent::below
         | juce::BubbleComponent::left | juce::BubbleComponent::right;
}
