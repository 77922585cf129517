#pragma once

#include "lookandfeel/VelkCLAF_Base.h"
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

// Knobs whose range has a meaningful centre (band, input/output and equaliser panels): a track in
// two halves with a gap and a mark at 12 o'clock, a dark body with a cap in the thumb colour, the
// knob's name as caption and "-"/"+" or "L"/"R" marks by the ends of the track.
class VelkVORNIX_CLAF_BipolarKnob : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_BipolarKnob() = default;
    ~VelkVORNIX_CLAF_BipolarKnob() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    int getSliderPopupPlacement (juce::Slider&) override;

private:
    void rebuildGeometry (juce::Rectangle<int> area, int componentW, int componentH);

    // The geometry of one knob size, shared by all the knobs of a panel; rebuilt whenever a knob
    // of another area or component size paints.
    VelkLookDrawing::KnobGeometryKey cacheKey;
    VelkLookDrawing::KnobCircle knob;
    float ringInnerFraction = 0.93f;
    float cornerThickness = 0.0f;
    juce::Path ringPath, centreMarkPath, bodyPath, pointerPath, cornerPath;
    juce::Rectangle<float> bezelArea, bodyArea;
    juce::Rectangle<int> captionArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_CLAF_BipolarKnob)
};
