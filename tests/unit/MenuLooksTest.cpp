// The popup menu look, the main look's context menus and the effect menu look, drawn row by row
// and through real menus and a real combo box (JUCE reaches the looks through its *WithOptions
// calls, which must end in our overrides).
#include <gtest/gtest.h>
#include "GuiTestHelpers.h"
#include "TestHelpers.h"
#include "LookRecorder.h"
#include "LookTestRig.h"
#include "MenuTestHelpers.h"
#include "lookandfeel/knobs_menus/VelkCLAF_PopupMenu.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_Main.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_FxPanel_FlatMenu.h"

using velklook::Op;

// Texts resolve to the embedded fonts, as in the editor, whose main look is the default look.
class MenuLooks : public ::testing::Test
{
    // Each test of the fixture holds this for its whole run, so the typeface names checked below
    // come from the embedded fonts rather than from system fonts.
    looktest::ScopedDefaultLook fonts;
};

namespace
{
    // The colours the editor and the slot editors set on these looks.
    void setMenuColours (juce::LookAndFeel& look, juce::uint32 background)
    {
        // Every colour match below compares exact ARGB values, so these four must agree with the
        // literals in the checks. Only the panel background differs: 0xd0000000 for the popup and
        // main looks, 0xaa000000 for the effect menu.
        look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (background));
        look.setColour (juce::PopupMenu::textColourId, juce::Colour (0x85ffffff));
        look.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xddffffff));
        look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xa01a8cff));
    }

    // The right edge of a run: its last glyph's origin plus that glyph's advance in the run's font.
    float runRight (const velklook::TextRun& run, const juce::String& lastCharacter)
    {
        // The run's origins span from the first glyph's origin to the last one's. Adding the last
        // glyph's width in the run's own, possibly squeezed, font gives its right edge. This holds
        // only when the run really ends with that character, which is why every measured text is
        // all 'M'.
        return run.origins.getRight() + run.font.getStringWidthFloat (lastCharacter);
    }

    // One drawn row: the look to use, the row's flags and the highlight band and text box it
    // should produce.
    struct RowCase
    {
        const char* what;
        bool mainLook;
        juce::Rectangle<int> area;
        bool isActive, isHighlighted, hasSubMenu;
        juce::uint32 textColour;
        juce::Rectangle<int> highlight;     // empty: none
        juce::Rectangle<int> textBox;       // the text fills it, squeezed
    };

    // A menu shown inside a parent component is its child, not a desktop window.
    juce::Component* findMenuWindow (juce::Component& parent)
    {
        // Only direct, visible children count, and the first one named "menu" wins. The result is
        // null when no such window exists yet.
        for (auto* c : parent.getChildren())
            if (c->getName() == "menu" && c->isVisible())
                return c;
        return nullptr;
    }

    // Shows a menu as a child window of a host component, the given item highlighted.
    juce::Component* showInside (juce::PopupMenu& menu, juce::Component& host, int standardHeight, int minWidth, int selected)
    {
        // The menu is anchored to a fixed target area inside the host. The window is looked up as
        // soon as the call returns, and callers assert that it was found.
        menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (&host).withTargetScreenArea ({ 10, 10, 50, 20 })
                                                      .withStandardItemHeight (standardHeight).withMinimumWidth (minWidth)
                                                      .withInitiallySelectedItem (selected));
        return findMenuWindow (host);
    }

    std::vector<juce::Component*> menuRows (juce::Component& window)
    {
        // Hidden children are left out. Sorting by y makes index 0 the top row, whatever the child
        // order.
        std::vector<juce::Component*> rows;
        for (auto* c : window.getChildren())
            if (c->isVisible())
                rows.push_back (c);
        std::sort (rows.begin(), rows.end(), [] (auto* a, auto* b) { return a->getY() < b->getY(); });
        return rows;
    }

    // An op belongs to a row only if its bounds lie wholly inside the row grown by half a pixel.
    // For a row at 0,0,200,23, bounds from -0.5 to 200.5 across still count, while an op spanning
    // two rows belongs to neither.
    std::vector<Op> opsInside (const velklook::Recording& rec, juce::Rectangle<float> area)
    {
        std::vector<Op> found;
        for (auto& op : rec.ops)
            if (area.expanded (0.5f).contains (op.bounds))
                found.push_back (op);
        return found;
    }

    // Makes a look the default one, as the editor does with its main look, for one scope.
    struct ScopedLookAsDefault
    {
        // The previous default is held by reference, so it must outlive this scope; the destructor
        // puts it back.
        explicit ScopedLookAsDefault (juce::LookAndFeel& look) : previous (juce::LookAndFeel::getDefaultLookAndFeel())
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&look);
            // Clearing the cache on both switches keeps typefaces resolved under one default look
            // from being reused under the other.
            juce::Typeface::clearTypefaceCache();
        }

        ~ScopedLookAsDefault()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&previous);
            juce::Typeface::clearTypefaceCache();
        }

        juce::LookAndFeel& previous;
    };

    struct MenuClose
    {
        // Closes every open menu and pumps messages so the asynchronous teardown finishes.
        // Declared after the host and look, it is destroyed before them.
        ~MenuClose()
        {
            juce::PopupMenu::dismissAllActiveMenus();
            velktest::pumpMessages (30);
        }
    };
}

TEST_F (MenuLooks, TextRowsOfPopupAndMainLooks)
{
    VelkCLAF_PopupMenu popup;
    VelkVORNIX_CLAF_Main main;
    setMenuColours (popup, 0xd0000000);
    setMenuColours (main, 0xd0000000);

    // Text boxes: after the icon column (row height - 2) * 5 / 4, before 5 % of the width and,
    // on a sub-menu row, before the triangle strip.
    const RowCase cases[] = {
        { "popup plain",         false, { 0, 0, 200, 23 }, true,  false, false, 0x85ffffff, {},                 { 27, 2, 162, 19 } },
        { "popup highlighted",   false, { 0, 0, 200, 23 }, true,  true,  false, 0xddffffff, { 1, 1, 198, 21 },  { 27, 2, 162, 19 } },
        { "popup inactive",      false, { 0, 0, 200, 23 }, false, false, false, 0x4cffffff, {},                 { 27, 2, 162, 19 } },
        { "main plain",          true,  { 0, 0, 120, 21 }, true,  false, false, 0x85ffffff, {},                 { 24, 1, 89, 18 } },
        { "main highlighted",    true,  { 0, 0, 120, 21 }, true,  true,  false, 0xddffffff, { 2, 1, 116, 19 },  { 24, 1, 89, 18 } },
        { "main inactive title", true,  { 0, 0, 120, 21 }, false, false, false, 0x66ffffff, {},                 { 24, 1, 89, 18 } },
    };

    // Text boxes follow from the look's rules. Popup at 200x23: inner row 1..199, icon column
    // (23-2)*5/4 = 26, so x = 27; right = 199 - 10 (5 % of 200) = 189. Main at 120x21: x = 1 +
    // 19*5/4 = 24, right = 119 - 6 = 113. The main highlight 2,1,116,19 is the inner row
    // 1,1,118,19 inset by int(1 % of 118) = 1.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::LookAndFeel& look = c.mainLook ? static_cast<juce::LookAndFeel&> (main) : popup;
        // Forty-one wide glyphs cannot fit at full width, so the look must squeeze the run
        // horizontally until it exactly fills the text box.
        const juce::String text ("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");

        auto rec = velklook::record (c.area.getWidth(), c.area.getHeight(), [&] (juce::Graphics& g)
        {
            // A shortcut text is passed here, but the single-run check below requires that none of
            // it is drawn.
            look.drawPopupMenuItem (g, c.area, false, c.isActive, c.isHighlighted, false, c.hasSubMenu,
                                    text, "Ctrl+S", nullptr, nullptr);
        });

        auto bands = rec.withColour (0xa01a8cff, Op::rect);
        if (c.highlight.isEmpty())
        {
            EXPECT_TRUE (bands.empty());
        }
        else
        {
            ASSERT_EQ (bands.size(), 1u);
            EXPECT_EQ (bands[0].bounds, c.highlight.toFloat());
        }

        ASSERT_EQ (rec.runs.size(), 1u);   // the text and nothing of the shortcut
        const auto& run = rec.runs[0];
        EXPECT_EQ (run.colour.getARGB(), c.textColour);
        // Both looks draw bold text at a fixed fraction of the row height: 0.68 x 23 = 15.64 for
        // the popup, 0.63 x 21 = 13.23 for the main look.
        EXPECT_EQ (run.font.getTypefaceName(), c.mainLook ? "Robot Medium" : "Robot Regular");
        EXPECT_TRUE (run.font.isBold());
        EXPECT_FLOAT_EQ (run.font.getHeight(), (c.mainLook ? 0.63f : 0.68f) * (float) c.area.getHeight());
        EXPECT_NEAR (run.origins.getX(), (float) c.textBox.getX(), 0.01f);
        EXPECT_NEAR (runRight (run, "M"), (float) c.textBox.getRight(), 0.05f);
        EXPECT_TRUE (velklook::textSitsIn (run.origins, c.textBox, run.font.withHorizontalScale (1.0f),
                                           juce::Justification::centredLeft));
    }
}

TEST_F (MenuLooks, SubMenuRowsAndSeparators)
{
    VelkCLAF_PopupMenu popup;
    VelkVORNIX_CLAF_Main main;
    setMenuColours (popup, 0xd0000000);
    setMenuColours (main, 0xd0000000);

    for (juce::LookAndFeel* look : { static_cast<juce::LookAndFeel*> (&popup), static_cast<juce::LookAndFeel*> (&main) })
    {
        // Sub-menu row: a right-pointing triangle 0.6 a wide ends the inner row; the text stops
        // before its strip and the right margin.
        const float a = 0.6f * juce::Font (17.0f).getAscent();
        auto row = velklook::record (200, 23, [&] (juce::Graphics& g)
        {
            look->drawPopupMenuItem (g, { 0, 0, 200, 23 }, false, true, false, false, true,
                                     "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", {}, nullptr, nullptr);
        });
        auto triangle = row.withColour (0x85ffffff, Op::path);
        ASSERT_EQ (triangle.size(), 1u);
        // The triangle strip is (int) a wide at the right end of the inner row 1..199, and the
        // triangle itself is 0.6 a wide.
        EXPECT_NEAR (triangle[0].bounds.getX(), (float) (1 + 198 - (int) a), 0.01f);
        EXPECT_NEAR (triangle[0].bounds.getWidth(), 0.6f * a, 0.01f);
        EXPECT_NEAR (triangle[0].bounds.getCentreY(), 11.0f, 0.01f);
        ASSERT_EQ (row.runs.size(), 1u);
        // Text ends before both the triangle strip and the 5 % margin: 199 - (int) a - 10.
        EXPECT_NEAR (runRight (row.runs[0], "M"), (float) (199 - (int) a - 10), 0.05f);

        // Separators: a one-pixel line at mid-height, 5 pixels in from each side.
        for (auto [height, lineY] : { std::pair<int, int> { 11, 5 }, { 7, 3 } })
        {
            // The line sits at height / 2 in integer maths (11 gives 5, 7 gives 3) and spans 150 -
            // 2 x 5 = 140 pixels.
            auto separator = velklook::record (150, height, [&] (juce::Graphics& g)
            {
                look->drawPopupMenuItem (g, { 0, 0, 150, height }, true, true, false, false, false, {}, {}, nullptr, nullptr);
            });
            ASSERT_EQ (separator.ops.size(), 1u);
            EXPECT_EQ (separator.ops[0].colour.getARGB(), 0x4cffffffu);
            EXPECT_EQ (separator.ops[0].bounds, juce::Rectangle<float> (5.0f, (float) lineY, 140.0f, 1.0f));
        }

        // A row narrower than its icon column draws no text.
        auto narrow = velklook::record (20, 23, [&] (juce::Graphics& g)
        {
            // The icon column alone is (23-2)*5/4 = 26 pixels, wider than the 20-pixel row, so no
            // room is left for text.
            look->drawPopupMenuItem (g, { 0, 0, 20, 23 }, false, true, false, false, true, "Text", {}, nullptr, nullptr);
        });
        EXPECT_TRUE (narrow.runs.empty());
    }
}

TEST_F (MenuLooks, IdealRowSizes)
{
    VelkCLAF_PopupMenu popup;
    VelkVORNIX_CLAF_Main main;
    VelkVORNIX_CLAF_FxPanel_FlatMenu flat;
    const juce::String text ("Randomize FX Slot order");

    // A width of -1 means the width is measured: the text in a font of measuringFont points,
    // rounded up, plus twice the expected height. Separators instead expect a fixed width of 50.
    struct Case { juce::LookAndFeel* look; const char* what; int standard; bool separator; int width; int height; float measuringFont; };
    const Case cases[] = {
        { &popup, "popup 23",           23, false, -1, 23, 17.0f },
        { &popup, "popup 0",             0, false, -1, 22, 17.0f },
        { &popup, "popup 20",           20, false, -1, 20, 20.0f / 1.3f },
        { &popup, "popup separator 23", 23, true,  50, 11, 0.0f },
        { &popup, "popup separator 0",   0, true,  50, 10, 0.0f },
        { &main,  "main 14",            14, false, -1, 21, 21.0f / 1.3f },
        { &main,  "main 0",              0, false, -1, 22, 17.0f },
        { &main,  "main separator 14",  14, true,  50,  7, 0.0f },
        { &main,  "main separator 0",    0, true,  50, 10, 0.0f },
        { &flat,  "effect list 20",     20, false, -1, 36, 18.0f },
        { &flat,  "effect list 0",       0, false, -1, 23, 18.0f },
        { &flat,  "effect list 10",     10, false, -1, 18, 18.0f / 1.3f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        int w = 0, h = 0;
        c.look->getIdealPopupMenuItemSize (text, c.separator, c.standard, w, h);
        EXPECT_EQ (h, c.height);
        // For example, "popup 23" expects ceil(width of the text at 17 points) + 46. Where the
        // height comes from the standard height, the measuring font is that height / 1.3, as with
        // 20 / 1.3 for "popup 20". The main look raises a standard height of 14 to 21 rows, so its
        // font is 21 / 1.3.
        const int expectedWidth = c.width >= 0 ? c.width
                                               : (int) std::ceil (juce::Font (c.measuringFont).getStringWidthFloat (text)) + 2 * c.height;
        EXPECT_EQ (w, expectedWidth);
    }
}

TEST_F (MenuLooks, ScrollStripsFadeAndPointOutwards)
{
    VelkCLAF_PopupMenu popup;
    VelkVORNIX_CLAF_Main main;
    VelkVORNIX_CLAF_FxPanel_FlatMenu flat;
    setMenuColours (popup, 0xd0000000);
    setMenuColours (main, 0xd0000000);
    setMenuColours (flat, 0xaa000000);

    for (juce::LookAndFeel* look : { static_cast<juce::LookAndFeel*> (&popup), static_cast<juce::LookAndFeel*> (&main),
                                     static_cast<juce::LookAndFeel*> (&flat) })
    {
        for (bool up : { true, false })
        {
            // Exactly two ops are expected: a gradient fill over the strip inset by one pixel,
            // then the triangle.
            auto rec = velklook::record (100, 20, [&] (juce::Graphics& g) { look->drawPopupMenuUpDownArrow (g, 100, 20, up); });
            ASSERT_EQ (rec.ops.size(), 2u);
            EXPECT_TRUE (rec.ops[0].gradient);
            EXPECT_EQ (rec.ops[0].bounds, juce::Rectangle<float> (1.0f, 1.0f, 98.0f, 18.0f));

            // Solid background on the menu's side of mid-height, fading towards the outer edge.
            EXPECT_EQ (rec.image.getPixelAt (5, up ? 5 : 15).getAlpha(), look == &flat ? 0xaa : 0xd0);
            EXPECT_LT (rec.image.getPixelAt (5, up ? 18 : 1).getAlpha(), 0x30);

            auto triangle = rec.withColour (0x7fffffff, Op::path);
            ASSERT_EQ (triangle.size(), 1u);
            // The triangle is 12 by 6 pixels, centred on x = 50 of the 100-pixel strip, and both
            // directions share these bounds.
            EXPECT_EQ (triangle[0].bounds, juce::Rectangle<float> (44.0f, 6.0f, 12.0f, 6.0f));
            const float apexY = up ? 6.0f : 12.0f;
            // Half a pixel inside the apex edge, the centre column is inside the shape and a
            // column near the bounds' corner is not, which shows which way it points.
            EXPECT_TRUE (triangle[0].shape.contains (50.0f, apexY + (up ? 0.5f : -0.5f)));
            EXPECT_FALSE (triangle[0].shape.contains (45.0f, apexY + (up ? 0.5f : -0.5f)));
        }
    }
}

TEST_F (MenuLooks, MainAndPresetMenusThroughRealPopupMenus)
{
    VelkCLAF_PopupMenu popupLook;
    setMenuColours (popupLook, 0xd0000000);

    juce::Component host;
    host.setBounds (0, 0, 600, 500);

    juce::PopupMenu folder;
    folder.addItem (11, "First preset");

    juce::PopupMenu menu;
    menu.addItem (1, "Save");
    menu.addSeparator();
    menu.addSubMenu ("Factory", folder);
    // An empty sub-menu added as disabled, so its row must be drawn entirely in the inactive
    // colour.
    menu.addSubMenu ("Empty folder", juce::PopupMenu(), false);
    menu.addItem (2, "About");
    menu.setLookAndFeel (&popupLook);

    MenuClose closer;
    // Item id 1 ("Save") starts highlighted. Rows come from the look's ideal sizes: 23 for items
    // and 23 / 2 = 11 for the separator.
    auto* window = showInside (menu, host, 23, 216, 1);
    ASSERT_NE (window, nullptr);
    auto rows = menuRows (*window);
    ASSERT_EQ (rows.size(), 5u);
    EXPECT_EQ (rows[0]->getHeight(), 23);
    EXPECT_EQ (rows[1]->getHeight(), 11);
    EXPECT_EQ (rows[2]->getHeight(), 23);
    EXPECT_GE (window->getWidth(), 216);

    auto rec = velklook::record (*window);
    velklook::saveShot ({ window }, "menu-popup-look", juce::Colour (0xff3c3c3c), 2);

    // The panel: translucent black, rounded, so its corner is left out.
    auto panel = rec.withColour (0xd0000000, Op::path);
    ASSERT_EQ (panel.size(), 1u);
    EXPECT_EQ (panel[0].bounds, window->getLocalBounds().toFloat());
    EXPECT_FALSE (panel[0].shape.contains (0.5f, 0.5f));

    // Row bounds in the window's coordinates, which are the recording's coordinates.
    const auto rowArea = [&] (int i) { return rows[(size_t) i]->getBoundsInParent().toFloat(); };

    // "Save" starts highlighted; the separator; the sub-menu's triangle; the empty folder inactive.
    auto saveRow = opsInside (rec, rowArea (0));
    ASSERT_FALSE (saveRow.empty());
    EXPECT_EQ (saveRow[0].colour.getARGB(), 0xa01a8cffu);
    // The popup look's band is just the row reduced by one pixel, with no further side inset. The
    // row's last op is the bright highlighted text.
    EXPECT_EQ (saveRow[0].bounds, rowArea (0).reduced (1.0f));
    EXPECT_EQ (saveRow.back().colour.getARGB(), 0xddffffffu);

    auto separator = opsInside (rec, rowArea (1));
    ASSERT_EQ (separator.size(), 1u);
    EXPECT_EQ (separator[0].colour.getARGB(), 0x4cffffffu);

    auto factory = opsInside (rec, rowArea (2));
    int triangles = 0;
    for (auto& op : factory)
        triangles += op.kind == Op::path && op.colour.getARGB() == 0x85ffffffu ? 1 : 0;
    EXPECT_EQ (triangles, 1);

    auto empty = opsInside (rec, rowArea (3));
    ASSERT_FALSE (empty.empty());
    // Every op in the disabled folder row, its text and its triangle alike, must use the inactive
    // colour.
    for (auto& op : empty)
        EXPECT_EQ (op.colour.getARGB(), 0x4cffffffu);
}

TEST_F (MenuLooks, ContextMenuDrawnByTheDefaultMainLook)
{
    VelkVORNIX_CLAF_Main mainLook;
    setMenuColours (mainLook, 0xd0000000);
    // The menu below has no look of its own, so it can only be drawn by whatever look is the
    // default.
    ScopedLookAsDefault defaultLook (mainLook);

    juce::Component host;
    host.setBounds (0, 0, 600, 500);

    juce::PopupMenu effects;
    effects.addItem (21, "Delay");

    juce::PopupMenu menu;   // no look of its own, as the slot context menu
    // A disabled first item serves as the menu's title row.
    menu.addItem (1, "lowband_slot1", false);
    menu.addSeparator();
    menu.addSubMenu ("Effect", effects);
    menu.addItem (2, "Copy");
    menu.addItem (3, "Paste");

    MenuClose closer;
    // Item id 2 is "Copy", which sits at rows[3] after the title, the separator and "Effect".
    auto* window = showInside (menu, host, 14, 70, 2);
    ASSERT_NE (window, nullptr);
    auto rows = menuRows (*window);
    ASSERT_EQ (rows.size(), 5u);
    // The standard height of 14 gives rows of 21, as in the "main 14" ideal-size case, and
    // separators of 14 / 2 = 7.
    EXPECT_EQ (rows[0]->getHeight(), 21);
    EXPECT_EQ (rows[1]->getHeight(), 7);

    auto rec = velklook::record (*window);
    velklook::saveShot ({ window }, "menu-context-main-look", juce::Colour (0xff3c3c3c), 2);

    // A square panel filling the whole window.
    auto panel = rec.withColour (0xd0000000, Op::rect);
    ASSERT_EQ (panel.size(), 1u);
    EXPECT_EQ (panel[0].bounds, window->getLocalBounds().toFloat());

    const auto rowArea = [&] (int i) { return rows[(size_t) i]->getBoundsInParent().toFloat(); };

    auto title = opsInside (rec, rowArea (0));
    ASSERT_FALSE (title.empty());
    for (auto& op : title)
    {
        // The title row holds glyphs only. They use the main look's inactive title colour,
        // 0x66ffffff, not the popup's 0x4cffffff.
        EXPECT_EQ (op.kind, Op::glyph);
        EXPECT_EQ (op.colour.getARGB(), 0x66ffffffu);
        EXPECT_EQ (op.font.getTypefaceName(), "Robot Medium");
        EXPECT_FLOAT_EQ (op.font.getHeight(), 0.63f * 21.0f);
    }

    // The highlight band is inset by 1 % of the inner row on each side.
    auto copy = opsInside (rec, rowArea (3));
    ASSERT_FALSE (copy.empty());
    const auto inner = rowArea (3).reduced (1.0f);
    // The inset is truncated to whole pixels: an inner width of 118 gives 1.
    const float inset = (float) (int) (0.01f * inner.getWidth());
    EXPECT_EQ (copy[0].colour.getARGB(), 0xa01a8cffu);
    EXPECT_EQ (copy[0].bounds, inner.reduced (inset, 0.0f));
}

namespace
{
    // An effect menu as a slot editor builds it.
    struct EffectMenu
    {
        EffectMenu()
        {
            setMenuColours (look, 0xaa000000);
            box.setName ("FX Select Menu");
            box.setComponentID ("fxmenu");
            box.setLookAndFeel (&look);
            box.setEditableText (false);
            box.setJustificationType (juce::Justification::left);
            box.setColour (juce::ComboBox::textColourId, juce::Colour (0xe6121212));
            box.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xffc8a064));

            // Twenty-four named effects take ids 1 to 24. The loop below fills ids 25 to 29 with
            // placeholder rows, so the list always has 29 items.
            const char* names[] = { "None", "Delay", "EnvDelay", "PingPong", "Reverb", "Chorus", "Flanger", "Phaser",
                                    "Comb Filter", "Tremolo/Pan", "Random Pan", "RingMod", "Formant", "Freq Shifter",
                                    "Pitch Shifter", "Clipper", "Lofi", "OverDrive", "Compressor", "EnvShaper", "Gate",
                                    "HPLP", "Reverse Delay", "M-Tap Delay" };
            int id = 1;
            for (auto* n : names)
                box.addItem (n, id++);
            while (id <= 29)
                box.addItem ("--------", id++);

            // Id 2 is "Delay", the text checked on the box face. No notification is sent on this
            // setup change.
            box.setSelectedId (2, juce::dontSendNotification);
            box.setBounds (0, 0, 120, 22);
        }

        // Detaching the look means the box holds no pointer to it while the members are torn down.
        ~EffectMenu() { box.setLookAndFeel (nullptr); }

        VelkVORNIX_CLAF_FxPanel_FlatMenu look;
        juce::ComboBox box;
    };
}

TEST_F (MenuLooks, EffectMenuFace)
{
    EffectMenu menu;

    // The text label and its font.
    auto* label = dynamic_cast<juce::Label*> (menu.box.getChildComponent (0));
    ASSERT_NE (label, nullptr);
    // The label is inset one pixel and ends 20 pixels short of the right edge: 1 + 99 = 100 of
    // 120, which leaves room for the arrow.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (1, 1, 99, 20));
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 0.82f * 22.0f);
    EXPECT_EQ (label->getFont().getTypefaceName(), "Robot Bold");

    auto rec = velklook::record (menu.box);
    velklook::saveShot ({ &menu.box }, "menu-effect-box", juce::Colour (0xff2a2a2a), 4);

    auto fill = rec.withColour (0xffc8a064, Op::rect);
    ASSERT_EQ (fill.size(), 1u);
    EXPECT_EQ (fill[0].bounds, juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 22.0f));
    // The outline is drawn as four separate rectangles in the text colour at full alpha, so the
    // top row of pixels is solid 0xff121212.
    EXPECT_EQ (rec.withColour (0xff121212, Op::rect).size(), 4u);       // the outline
    EXPECT_EQ (rec.image.getPixelAt (60, 0).getARGB(), 0xff121212u);

    auto arrow = rec.withColour (0xe6121212, Op::path);
    ASSERT_EQ (arrow.size(), 1u);
    // The arrow spans x 106 to 114 and y 9.9 to 16.5. A point at 110,16 near its bottom lies
    // inside the shape, so the tip points down.
    EXPECT_NEAR (arrow[0].bounds.getX(), 106.0f, 1e-4f);
    EXPECT_NEAR (arrow[0].bounds.getY(), 9.9f, 1e-4f);
    EXPECT_NEAR (arrow[0].bounds.getRight(), 114.0f, 1e-4f);
    EXPECT_NEAR (arrow[0].bounds.getBottom(), 16.5f, 1e-4f);
    EXPECT_TRUE (arrow[0].shape.contains (110.0f, 16.0f));             // tip down

    auto text = rec.runsWithColour (0xe6121212);
    ASSERT_EQ (text.size(), 1u);
    EXPECT_EQ (text[0].glyphs, velklook::glyphsOf (text[0].font, "Delay"));

    // Disabled: only the arrow fades (alpha 0xe6 x 0.3 = 0x45); background and outline stay.
    menu.box.setEnabled (false);
    auto disabled = velklook::record (menu.box);
    EXPECT_EQ (disabled.withColour (0xffc8a064, Op::rect).size(), 1u);
    EXPECT_EQ (disabled.withColour (0xff121212, Op::rect).size(), 4u);
    EXPECT_TRUE (disabled.withColour (0xe6121212, Op::path).empty());
    EXPECT_EQ (disabled.withColour (0x45121212, Op::path).size(), 1u);
}

TEST_F (MenuLooks, EffectListThroughTheComboBox)
{
    juce::Component window;
    window.setBounds (20, 20, 140, 40);
    window.setVisible (true);
    // The window must be on the desktop, since the combo box's list opens as its own window and is
    // found among open menu windows, not among the host's children.
    window.addToDesktop (0);

    {
        EffectMenu menu;
        window.addAndMakeVisible (menu.box);
        MenuClose closer;

        menu.box.showPopup();
        auto* list = velktest::findOpenMenuWindow();
        ASSERT_NE (list, nullptr);
        EXPECT_GE (list->getWidth(), 120);

        auto rows = menuRows (*list);
        ASSERT_FALSE (rows.empty());
        for (auto* row : rows)
            EXPECT_EQ (row->getHeight(), 36);

        // Opens with no row highlighted, the current effect among them, and no tick anywhere.
        auto rec = velklook::record (*list);
        velklook::saveShot ({ list }, "menu-effect-list", juce::Colour (0xff3c3c3c), 1);

        // Right after opening, no highlight band is drawn even though "Delay" is selected.
        EXPECT_TRUE (rec.withColour (0xa01a8cff, Op::rect).empty());
        EXPECT_EQ (rec.withColour (0xaa000000, Op::path).size(), 1u);      // the rounded panel
        for (auto& op : rec.ops)
            if (op.kind == Op::glyph)
            {
                EXPECT_EQ (op.colour.getARGB(), 0x85ffffffu);
                EXPECT_EQ (op.font.getTypefaceName(), "Robot Medium");
                EXPECT_FLOAT_EQ (op.font.getHeight(), 22.0f);
            }

        // On a display too short for the 29 rows (under about 1050 px) the list scrolls, and JUCE
        // draws its 24 px scroll strips over the rows at each end that is cut off: what lies
        // wholly inside a strip is the strip's, the rest of every row holds text only.
        const int border = menu.look.getPopupMenuBorderSize();
        // A row is cut off when it reaches into the border at either end. Only then does a strip
        // exist, and its triangle is drawn.
        const bool cutAtTop = rows.front()->getY() < border;
        const bool cutAtBottom = rows.back()->getBottom() > list->getHeight() - border;
        const auto listArea = list->getLocalBounds().toFloat();
        // When an end is not cut, its strip has zero height, so no op counts as lying inside it.
        const auto topStrip = listArea.withHeight (cutAtTop ? 24.0f : 0.0f);
        const auto bottomStrip = listArea.withTop (listArea.getBottom() - (cutAtBottom ? 24.0f : 0.0f));
        // One triangle per cut end: zero, one or two in all.
        EXPECT_EQ (rec.withColour (0x7fffffff, Op::path).size(), (size_t) ((cutAtTop ? 1 : 0) + (cutAtBottom ? 1 : 0)));

        for (auto* row : rows)
            for (auto& op : opsInside (rec, row->getBoundsInParent().toFloat()))
                if (! topStrip.expanded (0.5f).contains (op.bounds) && ! bottomStrip.expanded (0.5f).contains (op.bounds))
                    EXPECT_EQ (op.kind, Op::glyph) << "row at " << row->getY();

        // The keyboard highlights a row: a band inset by 1 % of the inner row, text brighter.
        list->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        auto highlighted = velklook::record (*list);
        auto band = highlighted.withColour (0xa01a8cff, Op::rect);
        ASSERT_EQ (band.size(), 1u);
        juce::Component* bandRow = nullptr;
        for (auto* row : rows)
            if (row->getBoundsInParent().toFloat().contains (band[0].bounds.getCentre()))
                bandRow = row;
        ASSERT_NE (bandRow, nullptr);
        const auto inner = bandRow->getBoundsInParent().toFloat().reduced (1.0f);
        const float inset = (float) (int) (0.01f * inner.getWidth());
        // Same band rule as in the context menu: inner row reduced by int(1 % of its width) on
        // each side.
        EXPECT_EQ (band[0].bounds, inner.reduced (inset, 0.0f));
        EXPECT_FALSE (highlighted.runsWithColour (0xddffffff).empty());
    }

    // The menu and its closer are already gone here, so no list window is left open on the window
    // being removed.
    window.removeFromDesktop();
}
