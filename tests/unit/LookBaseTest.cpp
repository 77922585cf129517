#include "LookTestRig.h"

using namespace looktest;

namespace
{
    struct Face { juce::String family, style; };

    Face faceOf (juce::LookAndFeel& look, const juce::Font& font)
    {
        auto t = look.getTypefaceForFont (font);
        if (t == nullptr) return { "<none>", "" };
        return { t->getName(), t->getStyle() };
    }

    // A bubble whose content has a fixed size, drawn by JUCE's BubbleComponent::paint.
    struct TestBubble : juce::BubbleComponent
    {
        TestBubble (int w, int h) : cw (w), ch (h) { setComponentEffect (nullptr); }
        void getContentSize (int& w, int& h) override { w = cw; h = ch; }
        void paintContent (juce::Graphics&, int, int) override {}
        int cw, ch;
    };
}

TEST (LookBaseFonts, AliasesSelectTheirEmbeddedFaceAndAllOtherNamesTheFallback)
{
    VelkCLAF_Base look;

    const struct { const char* alias; const char* family; const char* style; } rows[] = {
        { "Robot Bold",                "Roboto",              "Bold" },
        { "Robot Medium",              "Roboto",              "Medium" },
        { "Robot Medium Italic",       "Roboto",              "Medium Italic" },
        { "Robot Regular",             "Roboto",              "Regular" },
        { "Robot Bold Italic",         "Roboto",              "Bold Italic" },
        { "DSEG7ClassicMini Regular",  "DSEG7 Classic",       "Bold" },
        { "DSEG14ClassicMini Regular", "DSEG14 Classic Mini", "Regular" },
        { "Arrows",                    "DejaVu Sans",         "Bold" },
        { "Nevis",                     "League Spartan",      "Bold" },
        { "Kanit Regular",             "Kanit",               "Regular" },
        { "Kanit Medium",              "Kanit",               "Medium" },
        { "Kanit Bold",                "Kanit",               "Bold" },
        { "Kanit SemiBold",            "Kanit",               "SemiBold" },
        { "Kanit Black",               "Kanit",               "Black" },
        { "Refusetr",                  "Special Elite",       "Regular" },
        { "Claire Hand Regular",       "Caveat",              "Regular" },
        { "Claire Hand Bold",          "Caveat",              "Bold" },
        { "Norican",                   "Norican",             "Regular" },
        { "Gloria",                    "Gloria Hallelujah",   "Regular" },
        // exact, case-sensitive, untrimmed: near misses fall back
        { "robot bold",                "Quicksand",           "Regular" },
        { "Robot Bold ",               "Quicksand",           "Regular" },
        { " Robot Bold",               "Quicksand",           "Regular" },
        { "Robot",                     "Quicksand",           "Regular" },
        { "Roboto",                    "Quicksand",           "Regular" },
        { "",                          "Quicksand",           "Regular" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String ("alias \"") + r.alias + "\"");
        const auto face = faceOf (look, juce::Font (r.alias, 14.0f, juce::Font::plain));
        EXPECT_EQ (face.family, r.family);
        EXPECT_EQ (face.style, r.style);
    }

    // A font made from a height alone carries JUCE's default sans-serif name.
    const auto heightOnly = faceOf (look, juce::Font (12.0f));
    EXPECT_EQ (heightOnly.family, "Quicksand");

    // Style flags never choose the face.
    for (int style : { (int) juce::Font::bold, (int) juce::Font::italic, juce::Font::bold | juce::Font::italic })
    {
        EXPECT_EQ (faceOf (look, juce::Font ("Robot Medium", 14.0f, style)).style, "Medium");
        EXPECT_EQ (faceOf (look, juce::Font ("Robot Bold", 14.0f, style)).style, "Bold");
        EXPECT_EQ (faceOf (look, juce::Font ("Gloria", 14.0f, style)).family, "Gloria Hallelujah");
    }

    // Nothing cached in the look: each call makes its own typeface.
    const juce::Font f ("Robot Regular", 10.0f, juce::Font::plain);
    EXPECT_NE (look.getTypefaceForFont (f).get(), look.getTypefaceForFont (f).get());
}

TEST (LookBaseFonts, AsDefaultLookItGovernsFontsThatJuceResolves)
{
    ScopedDefaultLook scoped;

    // JUCE's typeface cache asks the default look for every font drawn or measured.
    EXPECT_EQ (juce::Font ("Robot Bold Italic", 20.0f, juce::Font::plain).getTypefacePtr()->getStyle(), "Bold Italic");
    EXPECT_EQ (juce::Font ("Robot Medium", 20.0f, juce::Font::bold).getTypefacePtr()->getStyle(), "Medium");

    juce::Label label;
    EXPECT_EQ (label.getFont().getTypefacePtr()->getName(), "Quicksand");

    // Text measured in an embedded face: the DSEG7 digits are all of one width.
    const juce::Font digits ("DSEG7ClassicMini Regular", 20.0f, juce::Font::plain);
    EXPECT_FLOAT_EQ (digits.getStringWidthFloat ("1111"), digits.getStringWidthFloat ("8888"));
    EXPECT_GT (digits.getStringWidthFloat ("8888"), 0.0f);
}

TEST (LookBaseBubble, FixedColoursAndArrowBaseFromTheBodySize)
{
    VelkCLAF_Base look;

    // body size -> expected arrow base (half-width of the arrow where it meets the body)
    const struct { int w, h; float base; } cases[] = { { 100, 20, 4.0f }, { 200, 200, 15.0f }, { 50, 100, 10.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h));

        juce::Component parent;
        parent.setBounds (0, 0, 600, 600);
        TestBubble bubble (c.w, c.h);
        bubble.setLookAndFeel (&look);
        bubble.setAllowedPlacement (juce::BubbleComponent::below);
        // Colours that the bubble must ignore.
        bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::red);
        bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colours::blue);
        look.setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::green);
        parent.addAndMakeVisible (bubble);

        // The bubble sits below a 1x1 target, its arrow 40 px long pointing up at it.
        bubble.setPosition (juce::Rectangle<int> (300, 10, 1, 1), 60, 40);
        const auto im = velktest::render (bubble);
        const int top = 60, left = 60; // the body's top-left inside the bubble

        // Fill inside the body, outline along its edge (the body reduced by 0.5 puts the 1-px
        // stroke exactly on the body's outer pixel rows and columns).
        EXPECT_EQ (at (im, left + c.w / 2, top + c.h / 2), 0xaa000000u);
        EXPECT_EQ (at (im, left, top + c.h / 2), 0xffddddddu);
        EXPECT_EQ (at (im, left + c.w - 1, top + c.h / 2), 0xffddddddu);
        EXPECT_EQ (at (im, left + c.w / 2, top + c.h - 1), 0xffddddddu);

        // The arrow's width two rows above the body, from the row's coverage: the translucent fill
        // between two opaque 1-px edges. Its half-width there is base x (1 - 2 / 40.5).
        float coverage = 0.0f;
        for (int x = 0; x < im.getWidth(); ++x)
            coverage += im.getPixelAt (x, top - 2).getFloatAlpha();

        const float fillAlpha = (float) 0xaa / 255.0f, edge = 1.03f; // a 1-px stroke across a slanted edge
        const float width = (coverage - 2.0f * edge) / fillAlpha + edge;
        EXPECT_NEAR (width / 2.0f / (1.0f - 2.0f / 40.5f), c.base, 0.5f);

        bubble.setLookAndFeel (nullptr);
    }
}

TEST (LookBaseBubble, PopupFontFollowsTheSliderHeightUnrounded)
{
    VelkCLAF_Base look;
    juce::Slider slider;

    for (const auto& [h, expected] : { std::pair<int, float> { 37, 37.0f * 0.28f }, { 50, 14.0f } })
    {
        slider.setSize (80, h);
        const auto font = look.getSliderPopupFont (slider);
        EXPECT_EQ (font.getTypefaceName(), "Robot Medium");
        EXPECT_FLOAT_EQ (font.getHeight(), expected);
        EXPECT_TRUE (font.isBold());
        EXPECT_EQ (faceOf (look, font).style, "Medium");
    }
    EXPECT_NEAR (37.0f * 0.28f, 10.36f, 1.0e-5f);
}

TEST (LookBaseLasso, DrawnInTheLassoComponentsOwnColoursElseTheLooks)
{
    VelkCLAF_Base look;
    juce::LassoComponent<int> lasso;
    lasso.setLookAndFeel (&look);
    lasso.setSize (30, 20);

    lasso.setColour (juce::LassoComponent<int>::lassoFillColourId, juce::Colour (0xff336699));
    lasso.setColour (juce::LassoComponent<int>::lassoOutlineColourId, juce::Colour (0xffeecc00));

    auto im = velktest::render (lasso);
    EXPECT_EQ (at (im, 15, 10), 0xff336699u);
    for (auto p : { juce::Point<int> (0, 0), { 29, 0 }, { 0, 19 }, { 29, 19 }, { 15, 0 }, { 0, 10 } })
        EXPECT_EQ (at (im, p.x, p.y), 0xffeecc00u);
    EXPECT_EQ (at (im, 1, 1), 0xff336699u);

    // Without its own colours, the look's, never a parent's.
    juce::Component parent;
    parent.setColour (juce::LassoComponent<int>::lassoFillColourId, juce::Colour (0xffff0000));
    parent.addChildComponent (lasso);
    lasso.removeColour (juce::LassoComponent<int>::lassoFillColourId);
    look.setColour (juce::LassoComponent<int>::lassoFillColourId, juce::Colour (0xff00aa00));

    im = velktest::render (lasso);
    EXPECT_EQ (at (im, 15, 10), 0xff00aa00u);
    lasso.setLookAndFeel (nullptr);
}
