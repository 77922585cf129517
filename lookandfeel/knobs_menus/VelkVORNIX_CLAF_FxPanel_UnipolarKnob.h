#pragma once

#include "lookandfeel/VelkCLAF_Base.h"
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

// The five knobs of an effect slot: a fixed ring, a dark body whose cap takes the effect's colour
// (the thumb colour), a pointer on the body's rim and the knob's function as caption below.
class VelkVORNIX_CLAF_FxPanel_UnipolarKnob : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_FxPanel_UnipolarKnob() = default;
    ~VelkVORNIX_CLAF_FxPanel_UnipolarKnob() override = default;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

private:
    void rebuildGeometry (juce::Rectangle<int> area, int componentW, int componentH);

    // The geometry of one knob size, shared by the five knobs of a slot; rebuilt whenever a knob
    // of another area or component size paints.
    VelkLookDrawing::KnobGeometryKey cacheKey;
    VelkLookDrawing::KnobCircle knob;
    float ringInnerFraction = 0.93f;
    juce::Path ringPath;
    juce::Rectangle<float> bezelArea, bodyArea;
    juce::Path bodyPath, pointerPath;
    juce::Rectangle<int> captionArea;
    juce::Path cornerPath;
    float cornerThickness = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_CLAF_FxPanel_UnipolarKnob)
};
