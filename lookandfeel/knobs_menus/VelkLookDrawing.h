#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the knob and menu looks of this folder: the dark knob body under the cap, the
// hover brackets, and the rows, separators and scroll strips of the popup menus.
namespace VelkLookDrawing
{
    // The circle of a knob's ring: 0.74 of the area's height across, centred across the width and
    // at 0.4 of the height.
    struct KnobCircle
    {
        float radius = 0.0f, centreX = 0.0f, centreY = 0.0f, left = 0.0f, top = 0.0f, diameter = 0.0f;

        static KnobCircle inArea (int x, int y, int w, int h);
        juce::Point<float> centre() const { return { centreX, centreY }; }
    };

    // What a knob look's cached geometry was built for: the slider area and the component's size.
    struct KnobGeometryKey
    {
        juce::Rectangle<int> area, componentSize;

        // True (and the key updated) when the geometry must be rebuilt for this paint.
        bool changesFor (juce::Rectangle<int> newArea, const juce::Component& slider);
    };

    // Four open brackets of leg length k on the corners of a w x h box.
    void addCornerBrackets (juce::Path& path, float w, float h, float k);

    void strokeCornerBrackets (juce::Graphics& g, const juce::Path& brackets, float thickness, juce::Colour colour);

    // Bezel, body with drop shadow and shading, inner ring and the cap, which is the inner ring's
    // square less capInset of its width on every side.
    void paintKnobBody (juce::Graphics& g, juce::Rectangle<float> bezelArea, juce::Rectangle<float> bodyArea,
                        const juce::Path& bodyPath, float capInset, juce::Colour capColour);

    // The bezel and body squares from the ring's measured width, centred on the knob, and the
    // body's ellipse.
    void fitKnobBody (const juce::Path& ring, juce::Point<float> centre, juce::Rectangle<float>& bezelArea,
                      juce::Rectangle<float>& bodyArea, juce::Path& bodyPath);

    // The unturned pointer bar: barWidth wide, centred on the vertical axis, from 0.8 r to 0.6 r
    // above the origin.
    void setPointerBar (juce::Path& pointer, float barWidth, float radius);

    // Fills the unturned pointer bar turned to the angle and moved to the knob's centre.
    void fillPointer (juce::Graphics& g, const juce::Path& pointer, float angle, juce::Point<float> centre, juce::Colour colour);

    // Menu rows ------------------------------------------------------------------------------

    // How the menu looks differ in a text row.
    struct MenuRowStyle
    {
        bool insetHighlight;        // highlight band narrowed by 1 % of the inner width on each side
        float inactiveOpacity;
        const char* fontName;
        float fontHeightFraction;   // of the full row height
        bool wholePixelFont = false; // font height truncated to whole pixels
    };

    // A separator row (a one-pixel line at mid-height, 5 pixels in from either side) or a text
    // row with an empty icon column and, for a sub-menu, a right-pointing triangle; in the popup
    // menu colours of the look's own table.
    void drawMenuRow (juce::Graphics& g, juce::LookAndFeel& look, juce::Rectangle<int> area, bool isSeparator,
                      bool isActive, bool isHighlighted, bool hasSubMenu, const juce::String& text,
                      const MenuRowStyle& style);

    // Row size for a row height (0 or less: from the measuring font); separators are 50 wide and
    // half the standard height high (10 without one).
    void idealRowSize (const juce::String& text, bool isSeparator, int standardHeight, int rowHeight,
                       juce::Font measuringFont, int& idealWidth, int& idealHeight);

    // The fading strip and triangle at the top or bottom of a scrolling menu.
    void drawScrollArrow (juce::Graphics& g, juce::LookAndFeel& look, int width, int height, bool isScrollUpArrow);
}
