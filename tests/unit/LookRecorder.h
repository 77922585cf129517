/*
 * Lets look tests paint into an image and also keep a list of what was filled. RecordingContext
 * passes every drawing call on to a software renderer aimed at the image. For rectangle, path,
 * glyph and image fills it also appends an Op with the current fill colour, gradient flag, font
 * and bounds mapped into image coordinates. It keeps its own stack of fill, font and transform in
 * step with the renderer's saveState and restoreState, because recorded values are read from the
 * top of that stack. record runs a paint function through it, then copies out the ops and the
 * glyph runs that textRuns groups, which Recording's filters and the baseline helpers check.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "GuiTestHelpers.h"
#include <functional>
#include <vector>

// A graphics context for look tests: it renders into an image like any software context and also
// records every fill with its colour, geometry (in image coordinates) and font, so tests can check
// exact colours, boxes and font heights that pixels only hint at.
namespace velklook
{
    // One recorded fill. Every field is taken from the recorder's state at the moment of the call;
    // kind says which of bounds, glyphNumber and shape carry meaning.
    struct Op
    {
        enum Kind { rect, path, glyph, image } kind;
        juce::Rectangle<float> bounds;      // image coordinates; for a glyph, its origin as a 0-size box
        juce::Colour colour;                // the fill colour (transparent black for a gradient)
        // Set from FillType::isGradient; Recording::withColour skips ops where this is true, so a
        // gradient never matches a plain colour.
        bool gradient = false;
        juce::Font font;
        // Only glyph ops set this; the others keep -1 from makeOp.
        int glyphNumber = -1;
        juce::Path shape;                   // paths only, in image coordinates
    };

    // A run of glyphs drawn one after the other in one colour and font.
    struct TextRun
    {
        juce::Array<int> glyphs;
        juce::Colour colour;
        juce::Font font;
        juce::Rectangle<float> origins;     // spans the glyphs' origins (baseline points)
    };

    // Every override calls the wrapped software renderer first, so the image is painted exactly as
    // an unwrapped context would paint it; recording is done afterwards from the private state
    // stack.
    class RecordingContext : public juce::LowLevelGraphicsContext
    {
    public:
        // The stack starts with one default state (black fill, default font, identity transform),
        // so top() has something to return before any saveState.
        explicit RecordingContext (const juce::Image& target) : inner (target) { states.push_back ({}); }

        // Appended in drawing order; textRuns depends on that order to find consecutive glyphs.
        std::vector<Op> ops;

        bool isVectorDevice() const override { return false; }
        // The new offset is applied before the existing transform, so the stored transform keeps
        // mapping the caller's current coordinates to image pixels. Example: origin (10, 5) under
        // a scale of 2 sends the point (1, 1) to (22, 12).
        void setOrigin (juce::Point<int> o) override { inner.setOrigin (o); top().transform = juce::AffineTransform::translation ((float) o.x, (float) o.y).followedBy (top().transform); }
        void addTransform (const juce::AffineTransform& t) override { inner.addTransform (t); top().transform = t.followedBy (top().transform); }
        float getPhysicalPixelScaleFactor() override { return inner.getPhysicalPixelScaleFactor(); }
        bool clipToRectangle (const juce::Rectangle<int>& r) override { return inner.clipToRectangle (r); }
        bool clipToRectangleList (const juce::RectangleList<int>& r) override { return inner.clipToRectangleList (r); }
        void excludeClipRectangle (const juce::Rectangle<int>& r) override { inner.excludeClipRectangle (r); }
        void clipToPath (const juce::Path& p, const juce::AffineTransform& t) override { inner.clipToPath (p, t); }
        void clipToImageAlpha (const juce::Image& i, const juce::AffineTransform& t) override { inner.clipToImageAlpha (i, t); }
        bool clipRegionIntersects (const juce::Rectangle<int>& r) override { return inner.clipRegionIntersects (r); }
        juce::Rectangle<int> getClipBounds() const override { return inner.getClipBounds(); }
        bool isClipEmpty() const override { return inner.isClipEmpty(); }
        // Pushes a copy of the top state, so changes made after this call are dropped again by the
        // matching restoreState.
        void saveState() override { inner.saveState(); states.push_back (top()); }
        // The base state is never popped, even when restores outnumber saves, so top() always has
        // a state to return.
        void restoreState() override { inner.restoreState(); if (states.size() > 1) states.pop_back(); }
        void beginTransparencyLayer (float o) override { inner.beginTransparencyLayer (o); }
        void endTransparencyLayer() override { inner.endTransparencyLayer(); }
        void setFill (const juce::FillType& f) override { inner.setFill (f); top().fill = f; }
        // FillType::setOpacity gives the stored fill colour the new alpha, so ops recorded
        // afterwards carry that alpha in their ARGB value.
        void setOpacity (float o) override { inner.setOpacity (o); top().fill.setOpacity (o); }
        void setInterpolationQuality (juce::Graphics::ResamplingQuality q) override { inner.setInterpolationQuality (q); }
        // The integer rectangle is converted to float and goes through the same addRect path as
        // the float overload.
        void fillRect (const juce::Rectangle<int>& r, bool replace) override { inner.fillRect (r, replace); addRect (r.toFloat()); }
        void fillRect (const juce::Rectangle<float>& r) override { inner.fillRect (r); addRect (r); }
        // Each rectangle in the list becomes its own rect op.
        void fillRectList (const juce::RectangleList<float>& list) override { inner.fillRectList (list); for (auto& r : list) addRect (r); }

        void fillPath (const juce::Path& p, const juce::AffineTransform& t) override
        {
            inner.fillPath (p, t);
            Op op = makeOp (Op::path);
            op.shape = p;
            // The path's own transform is applied first, then the context transform, so shape and
            // bounds are both in image pixels.
            op.shape.applyTransform (t.followedBy (top().transform));
            op.bounds = op.shape.getBounds();
            ops.push_back (op);
        }

        void drawImage (const juce::Image& i, const juce::AffineTransform& t) override
        {
            inner.drawImage (i, t);
            Op op = makeOp (Op::image);
            // Rectangle::transformedBy gives the box around all four transformed corners, so a
            // rotated image is recorded by its enclosing box.
            op.bounds = i.getBounds().toFloat().transformedBy (t.followedBy (top().transform));
            ops.push_back (op);
        }

        // Lines are drawn but not recorded.
        void drawLine (const juce::Line<float>& l) override { inner.drawLine (l); }
        void setFont (const juce::Font& f) override { inner.setFont (f); top().font = f; }
        // Returns the renderer's font, not the recorded one in the state stack.
        const juce::Font& getFont() override { return inner.getFont(); }

        void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
        {
            inner.drawGlyph (glyphNumber, t);
            Op op = makeOp (Op::glyph);
            op.glyphNumber = glyphNumber;
            // The glyph's local origin (0, 0) is its baseline point; mapping it through the glyph
            // transform and then the context transform gives that point in image pixels.
            const auto origin = juce::Point<float>().transformedBy (t.followedBy (top().transform));
            op.bounds = { origin.x, origin.y, 0.0f, 0.0f };
            ops.push_back (op);
        }

        // Consecutive glyphs of one colour and font height make one run.
        std::vector<TextRun> textRuns() const
        {
            std::vector<TextRun> runs;
            const Op* previous = nullptr;

            // Any non-glyph op between two glyphs ends the current run, even if colour and font
            // are unchanged.
            for (auto& op : ops)
            {
                if (op.kind != Op::glyph)
                {
                    previous = nullptr;
                    continue;
                }

                // Fonts are compared by height only, so glyphs in fonts that differ in other ways
                // can share a run; the run keeps the font of its first glyph.
                if (previous == nullptr || previous->colour != op.colour
                    || previous->font.getHeight() != op.font.getHeight())
                {
                    runs.push_back ({});
                    runs.back().colour = op.colour;
                    runs.back().font = op.font;
                    runs.back().origins = op.bounds;
                }

                auto& o = runs.back().origins;
                runs.back().glyphs.add (op.glyphNumber);
                // Grows the box to include this glyph's origin. Origins at (10, 20), (16, 20) and
                // (22, 20) give x 10 to 22, y 20 and height 0; a run whose glyphs share one
                // baseline always has zero height.
                o = juce::Rectangle<float>::leftTopRightBottom (juce::jmin (o.getX(), op.bounds.getX()),
                                                               juce::jmin (o.getY(), op.bounds.getY()),
                                                               juce::jmax (o.getRight(), op.bounds.getX()),
                                                               juce::jmax (o.getBottom(), op.bounds.getY()));
                previous = &op;
            }

            return runs;
        }

    private:
        // One entry of the private stack: what the next recorded op takes as colour, gradient flag
        // and font, and how its geometry is mapped into the image.
        struct State
        {
            juce::FillType fill { juce::Colours::black };
            juce::Font font;
            // Maps the coordinates of the current drawing call into image pixels; built up by
            // setOrigin and addTransform.
            juce::AffineTransform transform;
        };

        State& top() { return states.back(); }

        Op makeOp (Op::Kind kind)
        {
            // Fills the fields in declaration order: empty bounds, glyph number -1 and an empty
            // path, which callers overwrite as their kind needs.
            Op op { kind, {}, top().fill.colour, top().fill.isGradient(), top().font, -1, {} };
            return op;
        }

        void addRect (juce::Rectangle<float> r)
        {
            Op op = makeOp (Op::rect);
            // Stored in image pixels, the same space as the other ops and as the recorded image.
            op.bounds = r.transformedBy (top().transform);
            ops.push_back (op);
        }

        juce::LowLevelGraphicsSoftwareRenderer inner;
        // Holds at least one state at all times: the constructor pushes one and restoreState never
        // pops the last.
        std::vector<State> states;
    };

    // Paints into a fresh transparent image through a recording context.
    struct Recording
    {
        juce::Image image;
        std::vector<Op> ops;
        std::vector<TextRun> runs;

        // Matches the exact 32-bit ARGB value and the kind, and ignores gradient fills, so a
        // colour that is only close does not count.
        std::vector<Op> withColour (juce::uint32 argb, Op::Kind kind) const
        {
            std::vector<Op> found;
            for (auto& op : ops)
                if (op.kind == kind && ! op.gradient && op.colour.getARGB() == argb)
                    found.push_back (op);
            return found;
        }

        // Exact ARGB match on the colour of each run.
        std::vector<TextRun> runsWithColour (juce::uint32 argb) const
        {
            std::vector<TextRun> found;
            for (auto& run : runs)
                if (run.colour.getARGB() == argb)
                    found.push_back (run);
            return found;
        }
    };

    inline Recording record (int w, int h, const std::function<void (juce::Graphics&)>& paint)
    {
        Recording result;
        // Width and height are raised to at least 1; the final true clears the image, so any pixel
        // left unpainted is transparent.
        result.image = juce::Image (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
        {
            // The context and the Graphics live in an inner scope, so both are destroyed before
            // the result is returned.
            RecordingContext context (result.image);
            juce::Graphics g (context);
            paint (g);
            result.ops = context.ops;
            // The runs are grouped from the finished op list, after painting is over.
            result.runs = context.textRuns();
        }
        return result;
    }

    // Paints a component and its children as JUCE would on screen.
    inline Recording record (juce::Component& c)
    {
        // The component is drawn at its own size through paintEntireComponent, which includes its
        // children.
        return record (c.getWidth(), c.getHeight(), [&c] (juce::Graphics& g) { c.paintEntireComponent (g, true); });
    }

    // Saves components side by side, enlarged, on a background, for a person to look at.
    inline void saveShot (std::initializer_list<juce::Component*> components, const juce::String& name,
                          juce::Colour background, int scale = 3)
    {
        // Each component adds its width and a 10-pixel gap; the height is the tallest component.
        int w = 0, h = 0;
        for (auto* c : components)
        {
            w += c->getWidth() + 10;
            h = juce::jmax (h, c->getHeight());
        }

        // Adds a 10-pixel left margin and 10 pixels above and below. Example: components 100 x 40
        // and 50 x 30 give w 170 and h 40, so at scale 3 the image is 540 x 180.
        juce::Image image (juce::Image::ARGB, (w + 10) * scale, (h + 20) * scale, true);
        juce::Graphics g (image);
        g.fillAll (background);
        // Added once for the whole sheet, so positions and sizes below are given before enlarging.
        g.addTransform (juce::AffineTransform::scale ((float) scale));

        int x = 10;
        for (auto* c : components)
        {
            // The saved state is restored at the end of each pass, so each setOrigin starts again
            // from the scaled base and does not build on the previous one.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (x, 10);
            c->paintEntireComponent (g, true);
            x += c->getWidth() + 10;
        }

        velktest::saveScreenshot (image, name);
    }

    // Where drawFittedText puts the baseline of one line of text in this font in a box.
    inline float expectedBaseline (juce::Rectangle<int> box, const juce::Font& font, juce::Justification justification)
    {
        // Without a vertical flag the line is centred, as with one.
        float top = (float) box.getY();
        // Example: a 20-high box at y 0 and a 14-high font with ascent 11: centred, the line's top
        // is 3 and the baseline 14; with the bottom flag, top 6 and baseline 17.
        if (justification.testFlags (juce::Justification::bottom))
            top += (float) box.getHeight() - font.getHeight();
        else if (! justification.testFlags (juce::Justification::top))
            top += 0.5f * ((float) box.getHeight() - font.getHeight());
        // The baseline lies one ascent below the top of the text line.
        return top + font.getAscent();
    }

    // True when glyph origins lie across the box and on the baseline that the justification gives.
    inline bool textSitsIn (juce::Rectangle<float> origins, juce::Rectangle<int> box, const juce::Font& font,
                            juce::Justification justification)
    {
        // Allows half a pixel past the left edge, none past the right, and 0.75 pixels of error on
        // the baseline; the height test makes sure every origin sits on one line.
        return origins.getX() >= (float) box.getX() - 0.5f && origins.getRight() <= (float) box.getRight()
            && std::abs (origins.getY() - expectedBaseline (box, font, justification)) < 0.75f
            && origins.getHeight() < 0.01f;
    }

    // The glyphs that drawing this text in this font gives, spaces left out as JUCE draws them.
    inline juce::Array<int> glyphsOf (const juce::Font& font, const juce::String& text)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // Spaces are removed before asking for positions, so the glyph list can be compared
        // directly with a run that drew no spaces.
        font.getGlyphPositions (text.removeCharacters (" "), glyphs, offsets);
        return glyphs;
    }
}
