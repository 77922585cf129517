#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Drawing shared by the knob and menu looks of this folder: the dark knob body under the cap, the
// hover brackets, and the rows, separators and scroll strips of the popup menus.
namespace VelkLookDrawing
{
    // The alpha byte that replaces a colour's alpha when a row is drawn at this opacity.
    juce::uint8 opacityByte (float opacity) noexcept;

    // Four open brackets of leg length k on the corners of a w x h box.
    void addCornerBrackets (juce::Path& path, float w, float h, float k);

    void strokeCornerBrackets (juce::Graphics& g, const juce::Path& brackets, float thickness, juce::Colour colour);

    // Bezel, body with drop shadow and shading, inner ring and the cap, which is the inner ring's
    // square less capInset of its width on every side.
    void paintKnobBody (juce::Graphics& g, juce::Rectangle<float> bezelArea, juce::Rectangle<float> bodyArea,
                        const juce::Path& bodyPath, float capInset, juce::Colour capColour);

    // Fills the unturned pointer bar turned to the angle and moved to the knob's centre.
    void fillPointer (juce::Graphics& g, const juce::Path& pointer, float angle, juce::Point<float> centre, juce::Colour colour);

    // A square of the given side centred on a point.
    juce::Rectangle<float> squareAround (juce::Point<float> centre, float side);

    // Menu rows ------------------------------------------------------------------------------

    // How the two looks of the editor's own and context menus differ in a text row.
    struct MenuRowStyle
    {
        bool insetHighlight;        // highlight band narrowed by 1 % of the inner width on each side
        float inactiveOpacity;
        const char* fontName;
        float fontHeightFraction;   // of the full row height
    };

    // A one-pixel line at mid-height, 5 pixels in from either side.
    void drawSeparatorRow (juce::Graphics& g, int w, int h, juce::Colour textColour);

    // A text row with an empty icon column and, for a sub-menu, a right-pointing triangle.
    void drawTextRow (juce::Graphics& g, juce::Rectangle<int> area, bool isActive, bool isHighlighted,
                      bool hasSubMenu, const juce::String& text, const MenuRowStyle& style,
                      juce::Colour textColour, juce::Colour highlightColour, juce::Colour highlightedTextColour,
                      const juce::Font& popupFont);

    // Row size for a row height (0 or less: from the measuring font); separators are 50 wide and
    // half the standard height high (10 without one).
    void idealRowSize (const juce::String& text, bool isSeparator, int standardHeight, int rowHeight,
                       juce::Font measuringFont, int& idealWidth, int& idealHeight);

    // The fading strip and triangle at the top or bottom of a scrolling menu.
    void drawScrollArrow (juce::Graphics& g, int width, int height, bool isScrollUpArrow,
                          juce::Colour background, juce::Colour textColour);
}
