#include "LookTestRig.h"

#include "lookandfeel/VelkCLAF_AB_CompareButton.h"
#include "lookandfeel/VelkCLAF_CompareCopyPasteButton.h"
#include "lookandfeel/VelkCLAF_LockButton.h"
#include "lookandfeel/VelkCLAF_UndoRedoButton.h"
#include "lookandfeel/VelkVORNIX_CLAF_MenuButton.h"

using namespace looktest;
using BS = juce::Button;

namespace
{
    // The colours the main panel gives its top bar buttons.
    void topBarColours (juce::TextButton& b)
    {
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff000000));
        b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff323232));
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
        b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcccccc));
    }
}

TEST (LookButtonsAB, LightsTheActiveHalfAndBrightensBothFillsOnHover)
{
    ScopedDefaultLook fonts;
    VelkCLAF_AB_CompareButton look;
    Button ab (look, 40, 24, "ignored text");
    ab.b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    ab.b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff323232));
    ab.b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    ab.b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff8d8d8d));

    const juce::Rectangle<int> left (0, 0, 20, 24), right (20, 0, 20, 24);

    // toggle, state -> left fill, right fill, letter colour in the left half, in the right half
    const struct { bool toggle; BS::ButtonState state; juce::uint32 leftFill, rightFill, letterA, letterB; } cases[] = {
        { false, BS::buttonNormal, 0xffdddddd, 0xff323232, 0xff121212, 0xff8d8d8d },
        { false, BS::buttonOver,   0xffe2e2e2, 0xff545454, 0xff121212, 0xff8d8d8d },
        { true,  BS::buttonNormal, 0xff323232, 0xffdddddd, 0xff8d8d8d, 0xff121212 },
        { true,  BS::buttonOver,   0xff545454, 0xffe2e2e2, 0xff8d8d8d, 0xff121212 },
    };

    std::vector<juce::Image> shots;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("toggle ") + (c.toggle ? "on" : "off") + ", state " + juce::String ((int) c.state));
        const auto im = ab.paint (c.state, c.toggle);
        shots.push_back (im);

        for (auto p : { juce::Point<int> (0, 0), { 19, 0 }, { 0, 23 }, { 1, 1 } })
            EXPECT_EQ (at (im, p.x, p.y), c.leftFill);
        for (auto p : { juce::Point<int> (20, 0), { 39, 23 }, { 38, 1 } })
            EXPECT_EQ (at (im, p.x, p.y), c.rightFill);

        EXPECT_TRUE (has (im, left, c.letterA));
        EXPECT_TRUE (has (im, right, c.letterB));

        // Pressing looks exactly like hovering.
        if (c.state == BS::buttonOver)
        {
            EXPECT_TRUE (sameImage (im, ab.paint (BS::buttonDown, c.toggle)));
        }
    }
    saveSheet ("look-ab-compare", shots);

    // The button's own text never shows.
    const auto withText = ab.paint();
    ab.b.setButtonText ({});
    EXPECT_TRUE (sameImage (withText, ab.paint()));

    // An odd width: the left half takes the middle column, the right half is clipped at the edge.
    ab.b.setSize (41, 24);
    const auto odd = ab.paint();
    EXPECT_EQ (at (odd, 20, 0), 0xffddddddu);
    EXPECT_EQ (at (odd, 21, 0), 0xff323232u);
    EXPECT_EQ (at (odd, 40, 23), 0xff323232u);

    // A one-pixel-wide toggle is all left half.
    ab.b.setSize (1, 24);
    EXPECT_EQ (at (ab.paint(), 0, 0), 0xffddddddu);
}

TEST (LookButtonsMenu, FlatFillTrianglesForArrowsAndTextForTheRest)
{
    ScopedDefaultLook fonts;
    VelkVORNIX_CLAF_MenuButton look;
    Button b (look, 25, 18, "<");
    topBarColours (b.b);

    // text, state -> fill, triangle colour, corners
    using P = juce::Point<float>;
    const struct { const char* text; BS::ButtonState state; juce::uint32 fill, mark; P a, b, c; } cases[] = {
        { "<", BS::buttonNormal, 0xff323232, 0xffcccccc, { 7, 9 }, { 17, 4 }, { 17, 13 } },
        { "<", BS::buttonOver,   0xff545454, 0xffcccccc, { 7, 9 }, { 17, 4 }, { 17, 13 } },
        { "<", BS::buttonDown,   0xff000000, 0xffdddddd, { 7, 9 }, { 17, 4 }, { 17, 13 } },
        { ">", BS::buttonNormal, 0xff323232, 0xffcccccc, { 17, 9 }, { 7, 4 }, { 7, 13 } },
        { ">", BS::buttonDown,   0xff000000, 0xffdddddd, { 17, 9 }, { 7, 4 }, { 7, 13 } },
    };

    std::vector<juce::Image> shots;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " state " + juce::String ((int) c.state));
        b.b.setButtonText (c.text);
        const auto im = b.paint (c.state, true); // the toggle state plays no part
        shots.push_back (im);
        expectTriangle (im, c.a, c.b, c.c, c.mark, c.fill, im.getBounds());
    }

    // Anything but exactly "<" or ">" is written as text; an empty text leaves the fill alone.
    for (const char* text : { "Menu", "<<", " <", "> " })
    {
        SCOPED_TRACE (text);
        b.b.setButtonText (text);
        b.b.setSize (60, 20);
        const auto im = b.paint();
        shots.push_back (im);
        EXPECT_TRUE (has (im, im.getBounds(), 0xffcccccc));
        EXPECT_EQ (at (im, 0, 0), 0xff323232u);
    }
    b.b.setButtonText ({});
    const auto empty = b.paint (BS::buttonOver);
    for (int x = 0; x < 60; ++x)
        ASSERT_EQ (at (empty, x, 10), 0xff545454u);

    saveSheet ("look-menu-buttons", shots);
}

TEST (LookButtonsMenu, TextFollowsTheHeldMouseButtonEvenWhenDraggedOff)
{
    ScopedDefaultLook fonts;
    VelkVORNIX_CLAF_MenuButton menuLook;
    VelkCLAF_CompareCopyPasteButton copyLook;
    const auto hoverFill = juce::Colour (fillOff).brighter (0.2f).getARGB();

    for (juce::LookAndFeel* look : { (juce::LookAndFeel*) &menuLook, (juce::LookAndFeel*) &copyLook })
    {
        Button b (*look, 80, 20, "A > B");
        OnScreen screen (b.b);
        const auto area = b.b.getLocalBounds();

        auto im = velktest::render (b.b);
        EXPECT_EQ (at (im, 1, 1), fillOff);
        EXPECT_TRUE (has (im, area, textOff));

        screen.hover ({ 40, 10 });
        im = velktest::render (b.b);
        EXPECT_EQ (at (im, 1, 1), hoverFill);
        EXPECT_TRUE (has (im, area, textOff)); // hovering leaves the text alone
        EXPECT_FALSE (has (im, area, textOn));

        screen.press ({ 40, 10 });
        ASSERT_TRUE (b.b.isDown());
        im = velktest::render (b.b);
        EXPECT_EQ (at (im, 1, 1), fillOn);
        EXPECT_TRUE (has (im, area, textOn));

        // Dragged off with the mouse button still held: resting fill, pressed text colour.
        screen.press ({ 200, 10 });
        ASSERT_FALSE (b.b.isDown());
        im = velktest::render (b.b);
        EXPECT_EQ (at (im, 1, 1), fillOff);
        EXPECT_TRUE (has (im, area, textOn));
        EXPECT_FALSE (has (im, area, textOff));

        screen.release ({ 200, 10 });
        im = velktest::render (b.b);
        EXPECT_TRUE (has (im, area, textOff));
        EXPECT_FALSE (has (im, area, textOn));
    }
}

TEST (LookButtonsCompareCopy, WritesEveryTextIncludingArrowSigns)
{
    ScopedDefaultLook fonts;
    VelkCLAF_CompareCopyPasteButton look;
    VelkVORNIX_CLAF_MenuButton menuLook;
    Button copy (look, 25, 18, "<");
    Button menu (menuLook, 25, 18, "<");
    topBarColours (copy.b);
    topBarColours (menu.b);

    // "<" is a glyph here, not the menu look's filled triangle.
    const auto glyph = copy.paint();
    EXPECT_TRUE (has (glyph, glyph.getBounds(), 0xffcccccc));
    EXPECT_FALSE (sameImage (glyph, menu.paint()));

    // Same fills as the menu look, for any text.
    copy.b.setButtonText ({});
    for (auto state : { BS::buttonNormal, BS::buttonOver, BS::buttonDown })
    {
        menu.b.setButtonText ("Menu");
        EXPECT_EQ (at (copy.paint (state), 12, 9), at (menu.paint (state), 0, 0));
    }

    copy.b.setButtonText ("B > A");
    copy.b.setSize (60, 20);
    saveSheet ("look-compare-copy", { glyph, copy.paint(), copy.paint (BS::buttonOver) });
}

TEST (LookButtonsLock, PadlockInTheLeftSquareOutlinedOnlyUnderThePointer)
{
    VelkCLAF_LockButton look;
    Button lock (look, 60, 24);
    lock.b.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff575757));
    lock.b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff3070c0));
    OnScreen screen (lock.b);

    // toggle -> fill, first and last columns touched (padlock edges at 1.96..22.04 closed,
    // 2.946..21.054 open), columns 1.5 px inside and outside its edges
    const struct { bool locked; juce::uint32 fill; int first, last, inLeft, inRight, outLeft, outRight; } cases[] = {
        { true,  0xff3070c0, 1, 22, 3, 20, 0, 23 },
        { false, 0xff575757, 2, 21, 4, 19, 1, 22 },
    };

    std::vector<juce::Image> shots;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.locked ? "closed" : "open");
        screen.leave();
        lock.b.setToggleState (c.locked, juce::dontSendNotification);
        const auto im = velktest::render (lock.b);
        shots.push_back (im);

        // The button's own state (pressed, say, from the keyboard) plays no part: only the pointer.
        EXPECT_TRUE (sameImage (im, lock.paint (BS::buttonDown, c.locked)));

        const auto cols = columnsWith (im, [] (juce::Colour p) { return p.getAlpha() > 0; });
        EXPECT_EQ (cols.first, c.first);
        EXPECT_EQ (cols.second, c.last);
        EXPECT_TRUE (allTransparent (im, { 24, 0, 36, 24 }));

        // Body rows, clear of the corners and the keyhole.
        EXPECT_EQ (at (im, c.inLeft, 18), c.fill);
        EXPECT_EQ (at (im, c.inRight, 18), c.fill);
        EXPECT_EQ (at (im, c.outLeft, 18), 0u);
        EXPECT_EQ (at (im, c.outRight, 18), 0u);
        // The shackle's top centre fills the top row; beside the legs nothing is drawn.
        EXPECT_GT (im.getPixelAt (12, 0).getAlpha(), 0);

        // Under the pointer: a half-transparent white line along every contour, the diagonal
        // stroke inside the body included; the fill is unchanged away from the lines.
        screen.hover ({ 30, 12 });
        ASSERT_TRUE (lock.b.isMouseOver());
        const auto hovered = velktest::render (lock.b);
        shots.push_back (hovered);

        const auto edge = hovered.getPixelAt (c.first, 18);
        EXPECT_GT (edge.getAlpha(), 0x30);
        EXPECT_LE (edge.getAlpha(), 0x80);
        EXPECT_GE (edge.getRed(), 0xe0);
        EXPECT_GE (edge.getBlue(), 0xe0);
        EXPECT_EQ (at (hovered, c.inLeft, 18), c.fill);

        const int diagonalX = 14, diagonalY = c.locked ? 19 : 20;
        EXPECT_EQ (at (im, diagonalX, diagonalY), c.fill);
        EXPECT_NE (at (hovered, diagonalX, diagonalY), c.fill);
        EXPECT_TRUE (allTransparent (hovered, { 24, 0, 36, 24 }));
    }
    saveSheet ("look-lock", shots, 8);

    // Narrower than the padlock: cut off at the border, not shrunk.
    lock.b.setBounds (20, 20, 12, 24);
    lock.b.setToggleState (true, juce::dontSendNotification);
    screen.leave();
    const auto narrow = velktest::render (lock.b);
    EXPECT_TRUE (sameImage (narrow.getClippedImage ({ 0, 0, 11, 24 }), shots.front().getClippedImage ({ 0, 0, 11, 24 })));
}

TEST (LookButtonsUndoRedo, ArrowFitsTheInsetMirroredOnlyForUndo)
{
    VelkCLAF_UndoRedoButton look;
    Button b (look, 100, 40, "Undo"); // the text plays no part
    topBarColours (b.b);

    // Anything that is not the resting fill belongs to the arrow (its anti-aliased edges included).
    const auto arrowPixel = [] (juce::Colour p) { return p.getARGB() != 0xff323232u; };

    b.b.setComponentID ("redo");
    const auto redo = b.paint();
    // Fitted into (10, 4, 80, 32): 46.582 wide, from x 26.709 to 73.291.
    const auto cols = columnsWith (redo, arrowPixel);
    EXPECT_EQ (cols.first, 26);
    EXPECT_EQ (cols.second, 73);
    EXPECT_TRUE (has (redo, { 28, 0, 1, 40 }, 0xffcccccc));
    EXPECT_TRUE (has (redo, { 71, 0, 1, 40 }, 0xffcccccc));

    // The head (lowest part, tip at y 36) is at the right for redo, at the left for undo.
    b.b.setComponentID ("undo");
    const auto undo = b.paint();
    const juce::Rectangle<int> lowLeft (0, 30, 50, 6), lowRight (50, 30, 50, 6);
    EXPECT_TRUE (has (redo, lowRight, 0xffcccccc));
    EXPECT_EQ (columnsWith (redo.getClippedImage (lowLeft), arrowPixel).first, -1);
    EXPECT_TRUE (has (undo, lowLeft, 0xffcccccc));
    EXPECT_EQ (columnsWith (undo.getClippedImage (lowRight), arrowPixel).first, -1);
    EXPECT_EQ (columnsWith (undo, arrowPixel), cols); // the same box

    // Only the exact ID "undo" mirrors.
    for (const char* id : { "Undo", "undo ", "", "redo" })
    {
        b.b.setComponentID (id);
        EXPECT_TRUE (sameImage (b.paint(), redo)) << "ID \"" << id << "\"";
    }

    // Resting, hovered, pressed: the fill, and the arrow white while pressed.
    b.b.setComponentID ("undo");
    const auto over = b.paint (BS::buttonOver), down = b.paint (BS::buttonDown);
    EXPECT_EQ (at (over, 1, 1), 0xff545454u);
    EXPECT_TRUE (has (over, over.getBounds(), 0xffcccccc));
    EXPECT_EQ (at (down, 1, 1), 0xff000000u);
    EXPECT_TRUE (has (down, down.getBounds(), 0xffffffff));
    // white whatever the text colours hold
    b.b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
    b.b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    EXPECT_TRUE (sameImage (down, b.paint (BS::buttonDown)));
    b.b.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcccccc));

    // A square button: the arrow is 32 wide and 21.983 high, rows 9.009 to 30.991.
    b.b.setComponentID ("redo");
    b.b.setSize (40, 40);
    const auto square = b.paint();
    EXPECT_EQ (columnsWith (square, arrowPixel), std::make_pair (4, 35));
    const auto rowsOf = [&] (const juce::Image& im)
    {
        int first = -1, last = -1;
        for (int y = 0; y < im.getHeight(); ++y)
            for (int x = 0; x < im.getWidth(); ++x)
                if (im.getPixelAt (x, y).getARGB() != 0xff323232u) { if (first < 0) first = y; last = y; break; }
        return std::make_pair (first, last);
    };
    EXPECT_EQ (rowsOf (square), std::make_pair (9, 30));

    saveSheet ("look-undo-redo", { redo, undo, over, down, square });
}
