#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_FxPanel_UnipolarKnob.h"
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
}

void VelkVORNIX_CLAF_FxPanel_UnipolarKnob::rebuildGeometry (int x, int y, int w, int h, int W, int H)
{
    const auto fw = (float) w, fh = (float) h;

    knobRadius = 0.74f * fh * 0.5f;
    knobCentreX = (float) x + 0.5f * fw;
    knobCentreY = (float) y + 0.4f * fh;
    knobLeft = knobCentreX - knobRadius;
    knobTop = knobCentreY - knobRadius;
    knobDiameter = knobRadius + knobRadius;

    ringPath.clear();
    ringPath.addPieSegment (knobLeft, knobTop, knobDiameter, knobDiameter, 1.25f * pi, 2.75f * pi, ringInnerFraction);
    ringPath.closeSubPath();

    const auto centre = juce::Point<float> (knobCentreX, knobCentreY);
    const float ringWidth = ringPath.getBounds().getWidth();
    const float bezelSide = juce::jmax (0.0f, ringWidth - 2.0f * 0.08f * ringWidth);
    bezelArea = VelkLookDrawing::squareAround (centre, bezelSide);
    const float bodySide = juce::jmax (0.0f, bezelSide - 2.0f * 0.02f * bezelSide);
    bodyArea = VelkLookDrawing::squareAround (centre, bodySide);

    bodyPath.clear();
    bodyPath.addEllipse (bodyArea);

    pointerPath.clear();
    const float t = 0.12f * knobDiameter;
    pointerPath.addRectangle (-0.5f * t, -0.8f * knobRadius, t, 0.2f * knobRadius);

    const int captionTop = juce::jmin (H, (int) (0.79f * (float) H));
    captionArea = { 0, captionTop, W, H - captionTop - juce::jmin (1, H - captionTop) };

    cornerPath.clear();
    VelkLookDrawing::addCornerBrackets (cornerPath, (float) W, (float) H, (float) (int) (0.13f * (float) W));

    cornerThickness = juce::jmax (1.0f, 0.06f * fw);
}

void VelkVORNIX_CLAF_FxPanel_UnipolarKnob::drawRotarySlider (juce::Graphics& g, int x, int y, int w, int h,
                                                             float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                                             juce::Slider& slider)
{
    const juce::Rectangle<int> area (x, y, w, h), componentSize (slider.getWidth(), slider.getHeight());

    if (area != cachedArea || componentSize != cachedComponentSize)
    {
        cachedArea = area;
        cachedComponentSize = componentSize;
        rebuildGeometry (x, y, w, h, slider.getWidth(), slider.getHeight());
    }

    if (slider.isMouseOverOrDragging() && slider.isEnabled())
        VelkLookDrawing::strokeCornerBrackets (g, cornerPath, cornerThickness, juce::Colours::black);

    g.setColour (slider.findColour (juce::Slider::rotarySliderOutlineColourId));
    g.fillPath (ringPath);

    VelkLookDrawing::paintKnobBody (g, bezelArea, bodyArea, bodyPath, 0.12f,
                                    slider.findColour (juce::Slider::thumbColourId));

    VelkLookDrawing::fillPointer (g, pointerPath, rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle),
                                  { knobCentreX, knobCentreY }, slider.findColour (juce::Slider::rotarySliderFillColourId));

    g.setFont (juce::Font ("Robot Medium", (float) (int) (1.2f * (float) captionArea.getHeight()), juce::Font::bold));
    g.setColour (slider.findColour (juce::Slider::textBoxTextColourId));
    g.drawFittedText (slider.getName(), captionArea, juce::Justification::centred, 1, 0.5f);
}
