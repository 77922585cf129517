/*
 * Pixel-exact checks of the slot-panel button looks. Each test pairs a look with the rig's Button,
 * paints it in chosen button states and toggle values, and checks frames, fills, text colours and
 * triangles at exact pixels. It also checks which inputs must leave the image unchanged. The four
 * helpers border, expectFrame, has and sameImage carry most of the checks, and each test hands its
 * painted images to saveSheet. Cases are table-driven, with SCOPED_TRACE naming the failing case.
 */
#include "LookTestRig.h"

#include "lookandfeel/VelkCLAF_ArrowButton.h"
#include "lookandfeel/VelkCLAF_FxFuncOnOffButton.h"
#include "lookandfeel/VelkCLAF_UpDownButton.h"
#include "lookandfeel/VelkVORNIX_CLAF_FlatOutlinedButton.h"
#include "lookandfeel/VelkVORNIX_CLAF_FxPanel_Button.h"
#include "lookandfeel/VelkVORNIX_CLAF_PlusMinusButton.h"
#include "lookandfeel/VelkVORNIX_FxPanel_OnOffButton.h"

using namespace looktest;
using BS = juce::Button;
using P = juce::Point<float>;

namespace
{
    // The outermost ring of pixels.
    std::vector<juce::Point<int>> border (int w, int h)
    {
        // Lists 2w + 2(h-2) points, e.g. 116 for 40x20: the top and bottom rows in full, then the
        // side columns without the corners. With h = 1, the single row is listed twice, which does
        // no harm to the checks.
        std::vector<juce::Point<int>> ps;
        for (int x = 0; x < w; ++x) { ps.push_back ({ x, 0 }); ps.push_back ({ x, h - 1 }); }
        for (int y = 1; y < h - 1; ++y) { ps.push_back ({ 0, y }); ps.push_back ({ w - 1, y }); }
        return ps;
    }

    void expectFrame (const juce::Image& im, juce::Rectangle<int> r, juce::uint32 colour)
    {
        // Only the one-pixel outline of r is checked, never its inside. ASSERT stops the test at
        // the first mismatch and reports the absolute pixel.
        for (auto p : border (r.getWidth(), r.getHeight()))
            ASSERT_EQ (at (im, r.getX() + p.x, r.getY() + p.y), colour) << "at " << r.getX() + p.x << "," << r.getY() + p.y;
    }
}

TEST (LookButtonsPlusMinus, FramesTheSelectedSignOnANearBlackGround)
{
    ScopedDefaultLook fonts;
    VelkVORNIX_CLAF_PlusMinusButton look;
    Button b (look, 40, 20, "ignored");
    // the slot panels' frame colour; the rig's text colours, which no blend with the ground makes
    b.b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));

    // size, toggle -> the frame drawn, where the other frame would be
    const struct { int w, h; bool minus; juce::Rectangle<int> frame, other; } cases[] = {
        { 40, 20, false, { 1, 1, 18, 18 },  { 21, 1, 18, 18 } },
        { 40, 20, true,  { 21, 1, 18, 18 }, { 1, 1, 18, 18 } },
        { 41, 24, false, { 1, 1, 19, 22 },  { 21, 1, 19, 22 } }, // odd width: the halves share column 20
        { 41, 24, true,  { 21, 1, 19, 22 }, { 1, 1, 19, 22 } },
    };

    std::vector<juce::Image> shots;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + (c.minus ? " on" : " off"));
        b.b.setSize (c.w, c.h);
        const auto im = b.paint (BS::buttonNormal, c.minus);
        shots.push_back (im);

        expectFrame (im, c.frame, 0xffcccccc);
        // Opposite corners of the unselected half keep the ground colour, so no second frame is
        // drawn there.
        EXPECT_EQ (at (im, c.other.getX(), c.other.getY()), 0xff020202u);
        EXPECT_EQ (at (im, c.other.getRight() - 1, c.other.getBottom() - 1), 0xff020202u);
        for (int y = 0; y < c.h; ++y)
            ASSERT_EQ (at (im, 20, y), 0xff020202u) << "the middle column is never framed";
        // The button's outer ring stays ground in every case, because each frame is inset by one
        // pixel.
        for (auto p : border (c.w, c.h))
            ASSERT_EQ (at (im, p.x, p.y), 0xff020202u);

        // For w = 40, plusHalf covers x 0..19 and minusHalf starts at 40 - 20 = 20. For w = 41 it
        // starts at 21, so column 20 falls in neither text check.
        const juce::Rectangle<int> plusHalf (0, 0, c.w / 2, c.h), minusHalf (c.w - c.w / 2, 0, c.w / 2, c.h);
        // The selected sign shows only the on text colour and the other sign only the off colour.
        // The negative checks stop both colours from appearing in one half.
        EXPECT_TRUE (has (im, plusHalf, c.minus ? textOff : textOn));
        EXPECT_TRUE (has (im, minusHalf, c.minus ? textOn : textOff));
        EXPECT_FALSE (has (im, plusHalf, c.minus ? textOn : textOff));
        EXPECT_FALSE (has (im, minusHalf, c.minus ? textOff : textOn));

        // Hover and press change nothing.
        EXPECT_TRUE (sameImage (im, b.paint (BS::buttonOver, c.minus)));
        EXPECT_TRUE (sameImage (im, b.paint (BS::buttonDown, c.minus)));
    }
    saveSheet ("look-plus-minus", shots);

    // Too small for a frame: 2 px high, or halves of 2 px.
    for (auto size : { juce::Point<int> (40, 2), { 4, 20 } })
    {
        // A 2 px height, or a 4 px width that leaves 2 px halves, must show no pixel in the frame
        // colour at all.
        b.b.setSize (size.x, size.y);
        EXPECT_FALSE (has (b.paint(), { 0, 0, size.x, size.y }, 0xffcccccc));
    }
}

TEST (LookButtonsArrow, BoxWithATriangleChosenByTheTextAndColouredByPress)
{
    VelkCLAF_ArrowButton look;
    Button b (look, 20, 16);

    // "<" puts its apex at (5, 8) with the base at x 15 from y 4 to 12, and ">" mirrors it. Only
    // press changes the colours; hover and toggle do not.
    const struct { const char* text; BS::ButtonState state; bool toggle; juce::uint32 fill, mark; P a, b, c; } cases[] = {
        { "<", BS::buttonNormal, false, fillOff, textOff, { 5, 8 }, { 15, 4 }, { 15, 12 } },
        { "<", BS::buttonOver,   true,  fillOff, textOff, { 5, 8 }, { 15, 4 }, { 15, 12 } }, // hover, toggle: no change
        { "<", BS::buttonDown,   false, fillOn,  textOn,  { 5, 8 }, { 15, 4 }, { 15, 12 } },
        { ">", BS::buttonNormal, false, fillOff, textOff, { 15, 8 }, { 5, 4 }, { 5, 12 } },
        { ">", BS::buttonDown,   true,  fillOn,  textOn,  { 15, 8 }, { 5, 4 }, { 5, 12 } },
    };

    std::vector<juce::Image> shots;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.text) + " state " + juce::String ((int) c.state));
        b.b.setButtonText (c.text);
        const auto im = b.paint (c.state, c.toggle);
        shots.push_back (im);
        // The box frame keeps one colour in every state, pressed included.
        expectFrame (im, { 0, 0, 20, 16 }, 0xff121212);
        expectTriangle (im, c.a, c.b, c.c, c.mark, c.fill, { 1, 1, 18, 14 });
    }

    // Any other text: the box alone, the text never written.
    for (const char* text : { "", "<<", "< ", "Left" })
    {
        SCOPED_TRACE (text);
        b.b.setButtonText (text);
        const auto im = b.paint();
        expectFrame (im, { 0, 0, 20, 16 }, 0xff121212);
        for (int y = 1; y < 15; ++y)
            for (int x = 1; x < 19; ++x)
                ASSERT_EQ (at (im, x, y), fillOff);
    }
    saveSheet ("look-arrow", shots);
}

TEST (LookButtonsUpDown, BareTriangleChosenByNameWithAFrameOnlyOnHover)
{
    VelkCLAF_UpDownButton look;
    Button b (look, 20, 10);

    // Up has its apex at (10, 2) and a base at y 8 from x 4 to 16; Down is the same shape flipped,
    // inside the 18x8 interior.
    const P up[] = { { 10, 2 }, { 4, 8 }, { 16, 8 } }, down[] = { { 10, 8 }, { 4, 2 }, { 16, 2 } };

    // name, state -> triangle colour, frame
    const struct { const char* name; BS::ButtonState state; const P* tri; juce::uint32 fill; bool frame; } cases[] = {
        { "Up",   BS::buttonNormal, up,   fillOff, false },
        { "Up",   BS::buttonOver,   up,   fillOff, true },
        { "Up",   BS::buttonDown,   up,   fillOn,  true },
        { "Down", BS::buttonNormal, down, fillOff, false },
        { "Down", BS::buttonDown,   down, fillOn,  true },
    };

    std::vector<juce::Image> shots;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " state " + juce::String ((int) c.state));
        b.b.setName (c.name);
        const auto im = b.paint (c.state);
        shots.push_back (im);
        // The triangle colour follows press alone; the frame depends on hover or press.
        expectTriangle (im, c.tri[0], c.tri[1], c.tri[2], c.fill, 0, { 1, 1, 18, 8 });
        if (c.frame)
            expectFrame (im, { 0, 0, 20, 10 }, 0xff121212);
        else
            EXPECT_TRUE (allTransparent (im, { 0, 0, 20, 1 }));
    }

    // Only the exact name counts: text and ID do not. Such a button is invisible until hovered,
    // and then shows the frame alone.
    b.b.setButtonText ("Up");
    // Text and component ID are set to "Up" so that only the name differs from a working button.
    b.b.setComponentID ("Up");
    for (const char* name : { "up", "Up1", "Down ", "" })
    {
        SCOPED_TRACE (name);
        b.b.setName (name);
        EXPECT_TRUE (allTransparent (b.paint(), { 0, 0, 20, 10 }));
        const auto hovered = b.paint (BS::buttonOver);
        expectFrame (hovered, { 0, 0, 20, 10 }, 0xff121212);
        EXPECT_TRUE (allTransparent (hovered, { 1, 1, 18, 8 }));
    }

    // A transparent pressed colour leaves only the frame: no background behind the triangle.
    b.b.setName ("Up");
    // With the pressed colour made transparent, the pressed interior must come out fully
    // transparent.
    b.b.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    EXPECT_TRUE (allTransparent (b.paint (BS::buttonDown), { 1, 1, 18, 8 }));
    saveSheet ("look-up-down", shots, 8);
}

TEST (LookButtonsFxPanel, FillFrameAndCaptionByToggleState)
{
    ScopedDefaultLook fonts;
    VelkVORNIX_CLAF_FxPanel_Button panelLook;
    VelkCLAF_FxFuncOnOffButton funcLook;
    VelkVORNIX_FxPanel_OnOffButton onOffLook;

    Button panel (panelLook, 48, 20, "Sync");
    Button func (funcLook, 48, 20);
    Button onOff (onOffLook, 48, 20);

    // look, frame colour: the fill and frame follow the toggle state alone
    std::vector<juce::Image> shots;
    // The panel and function looks share one frame colour, while the on/off look uses another.
    for (auto [button, frame] : { std::pair<Button*, juce::uint32> { &panel, 0xff080808 }, { &func, 0xff080808 }, { &onOff, 0xff121212 } })
    {
        button->b.setButtonText ("pingpong");
        for (bool on : { false, true })
        {
            const auto im = button->paint (BS::buttonNormal, on);
            shots.push_back (im);
            expectFrame (im, { 0, 0, 48, 20 }, frame);
            // Pixel (1, 1), just inside the frame, shows the fill chosen by the toggle alone.
            EXPECT_EQ (at (im, 1, 1), on ? fillOn : fillOff);
            EXPECT_TRUE (has (im, im.getBounds(), on ? textOn : textOff));
            EXPECT_FALSE (has (im, im.getBounds(), on ? textOff : textOn));

            // Hover, press and disabling change nothing.
            EXPECT_TRUE (sameImage (im, button->paint (BS::buttonOver, on)));
            EXPECT_TRUE (sameImage (im, button->paint (BS::buttonDown, on)));
            // The button is enabled again right after, so the next toggle value starts from the
            // normal state.
            button->b.setEnabled (false);
            EXPECT_TRUE (sameImage (im, button->paint (BS::buttonNormal, on)));
            button->b.setEnabled (true);
        }
    }

    // An empty caption, or a text area squeezed to nothing, leaves fill and frame alone.
    panel.b.setButtonText ({});
    const auto plain = panel.paint (BS::buttonNormal, true);
    EXPECT_FALSE (has (plain, plain.getBounds(), textOn));
    // A 4 px width or a 2 px height leaves no room for text, even on the on/off look that ignores
    // its button text.
    for (auto size : { juce::Point<int> (4, 20), { 48, 2 } })
    {
        onOff.b.setSize (size.x, size.y);
        const auto im = onOff.paint (BS::buttonNormal, true);
        EXPECT_FALSE (has (im, im.getBounds(), textOn));
    }
    saveSheet ("look-fx-panel", shots);
}

TEST (LookButtonsFxPanel, FunctionSwitchCaptionsAndOnOffTextComeFromTheirRules)
{
    ScopedDefaultLook fonts;
    VelkVORNIX_CLAF_FxPanel_Button panelLook; // writes its text unchanged: the reference caption
    VelkCLAF_FxFuncOnOffButton funcLook;
    VelkVORNIX_FxPanel_OnOffButton onOffLook;

    // The reference panel writes its text unchanged, so painting it with the expected caption at
    // the same size gives the image the function look must match.
    Button reference (panelLook, 48, 20), func (funcLook, 48, 20);

    // button text, toggle -> the caption shown
    const struct { const char* text; bool on; const char* caption; } cases[] = {
        { "pingpong", true, "ON" }, { "pingpong", false, "OFF" },
        { "mtap", true, "Sprd" }, { "mtap", false, "Sprd" },
        { "PingPong", true, "" }, { "pingpong ", true, "" }, { " mtap", false, "" }, { "mtap2", true, "" },
        { "ON", true, "" }, { "", false, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("\"") + c.text + "\"");
        func.b.setButtonText (c.text);
        reference.b.setButtonText (c.caption);
        EXPECT_TRUE (sameImage (func.paint (BS::buttonNormal, c.on), reference.paint (BS::buttonNormal, c.on)));
    }

    // The on/off switch reads ON or OFF whatever its text.
    Button onOff (onOffLook, 48, 20, "On/Off Button");
    for (bool on : { false, true })
    {
        // Each toggle is painted once with the rig's text, and every other text must reproduce
        // that image.
        const auto im = onOff.paint (BS::buttonNormal, on);
        for (const char* text : { "", "xyz", "ON", "OFF" })
        {
            onOff.b.setButtonText (text);
            EXPECT_TRUE (sameImage (im, onOff.paint (BS::buttonNormal, on))) << text;
        }
    }
    // The on and off images differ, so the text-independence loop above is not passing on two
    // blank images.
    EXPECT_FALSE (sameImage (onOff.paint (BS::buttonNormal, true), onOff.paint (BS::buttonNormal, false)));
}

TEST (LookButtonsFlatOutlined, NoBodyFrameOnHoverFixedTextColours)
{
    ScopedDefaultLook fonts;
    VelkVORNIX_CLAF_FlatOutlinedButton look;
    Button b (look, 40, 20, "M"); // the rig's colour IDs are set and must not show

    std::vector<juce::Image> shots;
    for (bool on : { false, true })
    {
        // The text colour is fixed by the toggle alone, whatever the rig set in the colour IDs.
        const juce::uint32 text = on ? 0xffdddddd : 0xff5f5f5f;
        const auto rest = b.paint (BS::buttonNormal, on), over = b.paint (BS::buttonOver, on);
        shots.push_back (rest);
        shots.push_back (over);

        EXPECT_TRUE (has (rest, rest.getBounds(), text));
        // At rest the whole outer ring is fully transparent: no frame.
        for (auto p : border (40, 20))
            ASSERT_EQ (at (rest, p.x, p.y), 0u);
        EXPECT_EQ (at (rest, 2, 2), 0u); // no fill
        // Even when hovered, none of the rig's four colours appears anywhere.
        for (auto c : { fillOff, fillOn, textOff, textOn })
            EXPECT_FALSE (has (over, over.getBounds(), c));

        expectFrame (over, { 0, 0, 40, 20 }, 0xffaaaaaa);
        // Just inside the hover frame the pixel stays transparent, so the look is an outline with
        // no body fill.
        EXPECT_EQ (at (over, 1, 1), 0u);
        EXPECT_TRUE (has (over, over.getBounds(), text));
        EXPECT_TRUE (sameImage (over, b.paint (BS::buttonDown, on)));
    }

    // "On/Off Button" reads ON or OFF; any near miss is written as it is.
    Button reference (look, 40, 20);
    for (bool on : { false, true })
    {
        b.b.setButtonText ("On/Off Button");
        reference.b.setButtonText (on ? "ON" : "OFF");
        EXPECT_TRUE (sameImage (b.paint (BS::buttonNormal, on), reference.paint (BS::buttonNormal, on)));
        shots.push_back (b.paint (BS::buttonOver, on));

        // A change of case or an added space breaks the match, so the text is drawn as written and
        // differs from the reference.
        for (const char* text : { "on/off button", "On/Off Button ", " On/Off Button" })
        {
            b.b.setButtonText (text);
            EXPECT_FALSE (sameImage (b.paint (BS::buttonNormal, on), reference.paint (BS::buttonNormal, on))) << text;
        }
    }

    // Too small for text: the frame still shows.
    b.b.setButtonText ("Limit");
    // At 40x2 there is no room for text, yet the hover frame still fills the top edge at column
    // 20.
    b.b.setSize (40, 2);
    const auto flat = b.paint (BS::buttonOver, true);
    EXPECT_FALSE (has (flat, flat.getBounds(), 0xffdddddd));
    EXPECT_EQ (at (flat, 20, 0), 0xffaaaaaau);
    saveSheet ("look-flat-outlined", shots);
}
