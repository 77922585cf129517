/*
 * Holds free functions shared by the knob and menu looks. A knob look measures its circle with
 * KnobCircle and uses KnobGeometryKey to rebuild cached paths only when its area or size changes.
 * It sizes the body with fitKnobBody, then paints through paintKnobBody, the corner brackets and
 * fillPointer. Menu looks call drawMenuRow for each item, which reads the colours and font from
 * the passed look and draws either a separator row or a text row. idealRowSize and drawScrollArrow
 * handle sizing and scrolling.
 */
#include "lookandfeel/knobs_menus/VelkLookDrawing.h"

namespace VelkLookDrawing
{
    // The alpha byte that replaces a colour's alpha when a row is drawn at this opacity.
    static juce::uint8 opacityByte (float opacity) noexcept
    {
        // Opacity times 255.996 is truncated and clamped: 0.3 gives 76 and 1.0 gives 255, and
        // values outside 0 to 1 clamp instead of wrapping.
        return (juce::uint8) juce::jlimit (0, 255, (int) (opacity * 255.996f));
    }

    static juce::Rectangle<float> squareAround (juce::Point<float> centre, float side)
    {
        return { centre.x - 0.5f * side, centre.y - 0.5f * side, side, side };
    }

    KnobCircle KnobCircle::inArea (int x, int y, int w, int h)
    {
        KnobCircle c;
        // Example: the area (0, 0, 60, 80) gives radius 29.6, centre (30, 32), left 0.4, top 2.4
        // and diameter 59.2.
        c.radius = 0.74f * (float) h * 0.5f;
        c.centreX = (float) x + 0.5f * (float) w;
        c.centreY = (float) y + 0.4f * (float) h;
        c.left = c.centreX - c.radius;
        c.top = c.centreY - c.radius;
        c.diameter = c.radius + c.radius;
        return c;
    }

    bool KnobGeometryKey::changesFor (juce::Rectangle<int> newArea, const juce::Component& slider)
    {
        // The component's size is stored as a rectangle at the origin, so a resize counts as a
        // change even when the slider area stays the same. The key starts as empty rectangles, so
        // the first call reports a change unless the area and the component are both empty.
        const juce::Rectangle<int> newSize (slider.getWidth(), slider.getHeight());

        if (newArea == area && newSize == componentSize)
            return false;

        area = newArea;
        componentSize = newSize;
        return true;
    }

    // Each bracket starts k along one edge, runs to the corner and then k along the other edge.
    // When k is over half of w or h, the brackets overlap.
    void addCornerBrackets (juce::Path& path, float w, float h, float k)
    {
        path.startNewSubPath (0.0f, k);      path.lineTo (0.0f, 0.0f); path.lineTo (k, 0.0f);
        path.startNewSubPath (0.0f, h - k);  path.lineTo (0.0f, h);    path.lineTo (k, h);
        path.startNewSubPath (w, k);         path.lineTo (w, 0.0f);    path.lineTo (w - k, 0.0f);
        path.startNewSubPath (w, h - k);     path.lineTo (w, h);       path.lineTo (w - k, h);
    }

    void strokeCornerBrackets (juce::Graphics& g, const juce::Path& brackets, float thickness, juce::Colour colour)
    {
        g.setColour (colour);
        // Mitered joins keep each corner sharp, and butt caps end the legs at the path ends
        // instead of extending them by half the thickness.
        g.strokePath (brackets, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    void paintKnobBody (juce::Graphics& g, juce::Rectangle<float> bezelArea, juce::Rectangle<float> bodyArea,
                        const juce::Path& bodyPath, float capInset, juce::Colour capColour)
    {
        // The layers go bezel, body base, shadow, flat body, gradient, inner ring, then cap. Each
        // one covers the middle of the one before, so reordering them hides layers.
        g.setColour (juce::Colours::black.brighter (0.03f));
        g.fillEllipse (bezelArea);

        g.setColour (juce::Colours::black.brighter (0.3f));
        g.fillEllipse (bodyArea);

        // The later layers are sized from bodyPath's bounds, not from bodyArea; the two match only
        // when fitKnobBody built the path.
        const auto b = bodyPath.getBounds();

        juce::Path shadowShape;
        shadowShape.addEllipse (b.reduced (0.03f * b.getWidth()));
        // The shadow offset is 10 % of the body's width to the right and 15 % of its height down,
        // truncated: a 50-pixel body gives (5, 7).
        juce::DropShadow (juce::Colour (0x7f000000), 4,
                          { (int) (0.1f * b.getWidth()), (int) (0.15f * b.getHeight()) })
            .drawForPath (g, shadowShape);

        g.setColour (juce::Colours::black.brighter (0.1f));
        g.fillEllipse (b);

        // The gradient's points are in the slider's coordinates, not the body's: the light centre
        // sits up and to the left of the knob's centre.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xb34d4d4d), 0.5f * b.getWidth(), 0.5f * b.getHeight(),
                                                 juce::Colour (0xb3212121), 0.5f * b.getWidth(), b.getHeight(), true));
        g.fillPath (bodyPath);

        // The inner ring is 7 % smaller on each side, so a 50-pixel body gives 43. A capInset of
        // 0.1 then leaves a cap 34.4 wide.
        const auto inner = b.reduced (0.07f * b.getWidth());
        g.setColour (juce::Colours::black.brighter (0.2f));
        g.fillEllipse (inner);

        g.setColour (capColour);
        g.fillEllipse (inner.reduced (capInset * inner.getWidth()));
    }

    void fitKnobBody (const juce::Path& ring, juce::Point<float> centre, juce::Rectangle<float>& bezelArea,
                      juce::Rectangle<float>& bodyArea, juce::Path& bodyPath)
    {
        const float ringWidth = ring.getBounds().getWidth();
        // The bezel is the ring's width less 8 % per side, and the body loses a further 2 % per
        // side: a 100-wide ring gives 84, then 80.64. Only the ring's width is used; the passed
        // centre places both squares, and jmax keeps them non-negative for an empty ring.
        const float bezelSide = juce::jmax (0.0f, ringWidth - 2.0f * 0.08f * ringWidth);
        bezelArea = squareAround (centre, bezelSide);
        const float bodySide = juce::jmax (0.0f, bezelSide - 2.0f * 0.02f * bezelSide);
        bodyArea = squareAround (centre, bodySide);

        // Clearing first makes repeated calls replace the ellipse instead of adding a second one.
        bodyPath.clear();
        bodyPath.addEllipse (bodyArea);
    }

    void setPointerBar (juce::Path& pointer, float barWidth, float radius)
    {
        // Clearing first lets a cached pointer be rebuilt in place on resize.
        pointer.clear();
        pointer.addRectangle (-0.5f * barWidth, -0.8f * radius, barWidth, 0.2f * radius);
    }

    void fillPointer (juce::Graphics& g, const juce::Path& pointer, float angle, juce::Point<float> centre, juce::Colour colour)
    {
        auto turned = pointer;
        // The copy keeps the cached path unturned. The bar is rotated about the origin and then
        // moved to the centre, so it must be built around the origin. Angle 0 points straight up,
        // and larger angles turn clockwise on screen.
        turned.applyTransform (juce::AffineTransform::rotation (angle).translated (centre.x, centre.y));
        g.setColour (colour);
        g.fillPath (turned);
    }

    static void drawSeparatorRow (juce::Graphics& g, int w, int h, juce::Colour textColour)
    {
        const int h0 = juce::jmax (0, h);
        // k is the middle row, capped at the height: an 11-pixel row gives k 5. The line height
        // jmin(1, h0 - k) is 0 for a zero-height row, so nothing is drawn.
        const int k = juce::jmin (juce::roundToInt (0.5f * (float) h0 - 0.5f), h0);

        g.setColour (textColour.withAlpha ((juce::uint8) 0x4c));
        g.fillRect (5, k, juce::jmax (0, w - 10), juce::jmin (1, h0 - k));
    }

    static void drawTextRow (juce::Graphics& g, juce::Rectangle<int> area, bool isActive, bool isHighlighted,
                             bool hasSubMenu, const juce::String& text, const MenuRowStyle& style,
                             juce::Colour textColour, juce::Colour highlightColour, juce::Colour highlightedTextColour,
                             const juce::Font& popupFont)
    {
        const int w = area.getWidth(), h = area.getHeight();
        const int rw = juce::jmax (0, w - 2), rh = juce::jmax (0, h - 2);

        auto colour = textColour;

        if (isHighlighted)
        {
            // The inset is 1 % of the inner width, truncated, so narrowing only starts at 100
            // pixels: rw 198 gives 1 pixel per side.
            const int inset = style.insetHighlight ? (int) (0.01f * (float) rw) : 0;
            g.setColour (highlightColour);
            g.fillRect (1 + inset, 1, juce::jmax (0, rw - 2 * inset), rh);
            colour = highlightedTextColour;
        }

        // An inactive row replaces the alpha of its colours; it does not multiply it.
        if (! isActive)
            colour = colour.withAlpha (opacityByte (style.inactiveOpacity));

        g.setColour (colour);
        const float fontHeight = style.fontHeightFraction * (float) h;
        g.setFont (juce::Font (style.fontName, style.wholePixelFont ? (float) (int) fontHeight : fontHeight, juce::Font::bold));

        // The icon column is 5/4 of the inner height, capped at the inner width: rh 22 gives 27.
        // Nothing is drawn in it, but the text starts after it.
        const int iconW = juce::jmin ((rh * 5) / 4, rw);
        int rem = rw - iconW;

        if (hasSubMenu)
        {
            // The triangle is sized from the popup font's ascent, not the row font. Its column is
            // truncated and capped by the space left. The triangle is 0.6 of the column wide, so a
            // gap remains at the right edge.
            const float a = 0.6f * popupFont.getAscent();
            const int aw = juce::jmin ((int) a, rem);
            const float x = (float) (1 + rw - aw);
            const float cy = (float) (1 + rh / 2);

            juce::Path triangle;
            triangle.addTriangle (x, cy - 0.5f * a, x, cy + 0.5f * a, x + 0.6f * a, cy);
            g.fillPath (triangle);

            rem -= aw;
        }

        // This reserves 5 % of the full width as a right margin, capped so that rem never goes
        // negative.
        rem -= juce::jmin ((int) (0.05f * (float) w), rem);

        const int top = (int) (0.1f * (float) rh);
        // The text starts 10 % of the inner height below the top; a minimum scale of 0.01 lets
        // long text squeeze almost without limit onto its one line.
        g.drawFittedText (text, 1 + iconW, top, rem, rh - top, juce::Justification::centredLeft, 1, 0.01f);
    }

    void drawMenuRow (juce::Graphics& g, juce::LookAndFeel& look, juce::Rectangle<int> area, bool isSeparator,
                      bool isActive, bool isHighlighted, bool hasSubMenu, const juce::String& text,
                      const MenuRowStyle& style)
    {
        // Colours and the font are looked up on every call, so changing the look's popup menu
        // colours shows on the next paint.
        const auto textColour = look.findColour (juce::PopupMenu::textColourId);

        if (isSeparator)
            drawSeparatorRow (g, area.getWidth(), area.getHeight(), textColour);
        else
            drawTextRow (g, area, isActive, isHighlighted, hasSubMenu, text, style, textColour,
                         look.findColour (juce::PopupMenu::highlightedBackgroundColourId),
                         look.findColour (juce::PopupMenu::highlightedTextColourId),
                         look.getPopupMenuFont());
    }

    void idealRowSize (const juce::String& text, bool isSeparator, int standardHeight, int rowHeight,
                       juce::Font measuringFont, int& idealWidth, int& idealHeight)
    {
        if (isSeparator)
        {
            idealWidth = 50;
            // Example: a standard height of 24 gives 12; with no positive standard height the
            // separator is 10 high, and it is always 50 wide.
            idealHeight = standardHeight > 0 ? standardHeight / 2 : 10;
            return;
        }

        if (rowHeight > 0)
        {
            // measuringFont is a copy, so this cap leaves the caller's font alone. At row 26 the
            // font is capped at 20; text 80 pixels wide then needs 80 + 2 × 26 = 132.
            if (measuringFont.getHeight() > (float) rowHeight / 1.3f)
                measuringFont.setHeight ((float) rowHeight / 1.3f);

            idealHeight = rowHeight;
        }
        else
        {
            // With no row height, the height is 1.3 times the font's: 17 gives 22.1, rounded to
            // 22.
            idealHeight = juce::roundToInt (measuringFont.getHeight() * 1.3f);
        }

        idealWidth = measuringFont.getStringWidth (text) + 2 * idealHeight;
    }

    void drawScrollArrow (juce::Graphics& g, juce::LookAndFeel& look, int width, int height, bool isScrollUpArrow)
    {
        const auto w = (float) width, h = (float) height;
        const auto background = look.findColour (juce::PopupMenu::backgroundColourId);

        // The fade runs from solid background at mid-height to fully transparent at the far edge:
        // the bottom for the up arrow and the top for the down arrow.
        g.setGradientFill (juce::ColourGradient (background, 0.0f, 0.5f * h,
                                                 background.withAlpha ((juce::uint8) 0), 0.0f, isScrollUpArrow ? h : 0.0f,
                                                 false));
        g.fillRect (1, 1, width - 2, height - 2);

        const float hw = 0.5f * w, s = 0.3f * h;
        // For a 100 x 20 strip, the up arrow's base runs from 44 to 56 at y 12 with its apex at
        // (50, 6); the down arrow swaps the two y values. The half-width is 0.3 of the height, not
        // the width.
        const float y1 = isScrollUpArrow ? 0.6f * h : 0.3f * h;
        const float y2 = isScrollUpArrow ? 0.3f * h : 0.6f * h;

        juce::Path triangle;
        triangle.addTriangle (hw - s, y1, hw + s, y1, hw, y2);

        g.setColour (look.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 0x7f));
        g.fillPath (triangle);
    }
}
