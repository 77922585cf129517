// The crossover readout and preset name label looks, and the main look's tooltips.
#include <gtest/gtest.h>
#include "GuiTestHelpers.h"
#include "LookRecorder.h"
#include "LookTestRig.h"
#include "engine/ThreeBandSplitProcessor.h"
#include "lookandfeel/knobs_menus/VelkCLAF_CrossFreqLabel.h"
#include "lookandfeel/knobs_menus/VelkCLAF_PresetNameLabel.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_Main.h"

using velklook::Op;

// Texts resolve to the embedded fonts, as in the editor, whose main look is the default look.
class LabelLooks : public ::testing::Test
{
    // Built before each test body runs and destroyed after it, so the default look with its
    // embedded fonts is installed for the whole test and removed afterwards.
    looktest::ScopedDefaultLook fonts;
};

// Texts resolve to the embedded fonts, as in the editor, whose main look is the default look.
class MainLook : public ::testing::Test
{
    looktest::ScopedDefaultLook fonts;
};

namespace
{
    // A readout label bound to its knob's value, as the crossover panel builds it.
    struct Readout
    {
        // The default 90 x 24 size is the box the crossover test expects to be filled edge to
        // edge; the name chooses which crossover the look converts the value for.
        explicit Readout (const juce::String& name, int w = 90, int h = 24)
        {
            knob.setRange (0.0, 1.0);
            label.setName (name);
            label.setLookAndFeel (&look);
            label.setJustificationType (juce::Justification::centred);
            label.setEditable (false, false, false);
            // The label's text shares the knob's value, so setting the knob changes the text that
            // the look reads when it paints.
            label.getTextValue().referTo (knob.getValueObject());
            label.setColour (juce::Label::textColourId, juce::Colour (0xff989898));
            label.setSize (w, h);
        }

        ~Readout() { label.setLookAndFeel (nullptr); }

        // Declared before the label, so the look is destroyed after the label that points at it.
        VelkCLAF_CrossFreqLabel look;
        juce::Slider knob;
        juce::Label label { {}, {} };
    };
}

TEST_F (LabelLooks, CrossoverReadoutsShowTheSplitFrequency)
{
    // Each knob value and the text each readout must show. For example, 0.5 gives 254.9 Hz for
    // low/mid, which is the geometric middle of 50 and 1300 (about 254.95) cut to one decimal.
    struct Case { double v; const char* lowMid; const char* midHigh; };
    const Case cases[] = {
        { 0.0,  "50Hz",    "1399.9Hz" },
        { 0.25, "112.9Hz", "2489.5Hz" },
        { 0.5,  "254.9Hz", "4427.1Hz" },
        { 0.75, "575.7Hz", "7872.7Hz" },
        { 1.0,  "1300Hz",  "14000Hz" },
    };

    Readout lowMid ("low/mid"), midHigh ("mid/high");

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.v);
        for (auto* r : { &lowMid, &midHigh })
        {
            const juce::String expected (r == &lowMid ? c.lowMid : c.midHigh);
            // Without a notification no slider listeners run, but the shared value still changes,
            // so the next recording already shows the new text.
            r->knob.setValue (c.v, juce::dontSendNotification);
            auto rec = velklook::record (r->label);

            // The background is a single path in 0xff333333 over the full label. A point 0.3 px
            // inside the corner lies outside that path only if the corners are rounded.
            auto box = rec.withColour (0xff333333, Op::path);
            ASSERT_EQ (box.size(), 1u);
            EXPECT_EQ (box[0].bounds, juce::Rectangle<float> (0.0f, 0.0f, 90.0f, 24.0f));
            EXPECT_FALSE (box[0].shape.contains (0.3f, 0.3f));    // rounded corners

            ASSERT_EQ (rec.runs.size(), 1u);
            const auto& run = rec.runs[0];
            EXPECT_EQ (run.colour.getARGB(), 0xff989898u);
            EXPECT_EQ (run.font.getTypefaceName(), "Robot Bold Italic");
            EXPECT_TRUE (run.font.isItalic());
            // The font height is 0.93 of the 24 px label height, which is 22.32.
            EXPECT_FLOAT_EQ (run.font.getHeight(), 24.0f * 0.93f);
            // Comparing glyphs checks the text itself and not only its style.
            EXPECT_EQ (run.glyphs, velklook::glyphsOf (run.font, expected)) << expected;
        }
    }

    // Sets only low/mid. The mid/high knob keeps 1.0 from the last case, so the screenshot shows
    // two different values.
    lowMid.knob.setValue (0.5, juce::dontSendNotification);
    velklook::saveShot ({ &lowMid.label, &midHigh.label }, "label-crossover-readouts", juce::Colour (0xff121212));

    // Names are compared exactly: another name gets the box and no text.
    Readout other ("Low/Mid");
    // With "Low/Mid" the box is still drawn, but no text run is recorded.
    auto rec = velklook::record (other.label);
    EXPECT_EQ (rec.withColour (0xff333333, Op::path).size(), 1u);
    EXPECT_TRUE (rec.runs.empty());
}

TEST_F (LabelLooks, ReadoutTextIsTheEngineFrequencyTruncated)
{
    // Whatever the knob value, the readout is the crossover's own frequency cut to 0.1 Hz.
    for (int i = 0; i <= 2000; ++i)
    {
        // Values run from 0 to 1 inclusive in 2001 steps of 0.0005.
        const double v = i / 2000.0;
        for (bool lowMid : { true, false })
        {
            const float engine = lowMid ? ThreeBandSplitProcessor::lowMidFrequencyFor ((float) v)
                                        : ThreeBandSplitProcessor::midHighFrequencyFor ((float) v);
            const auto text = VelkCLAF_CrossFreqLabel::readoutText (lowMid ? "low/mid" : "mid/high", v);

            ASSERT_TRUE (text.endsWith ("Hz")) << text;
            const auto number = text.dropLastCharacters (2);
            ASSERT_TRUE (number.containsOnly ("0123456789.")) << text;
            // fromFirstOccurrenceOf returns an empty string when there is no dot, so whole numbers
            // such as "50" pass with zero decimals.
            ASSERT_LE (number.fromFirstOccurrenceOf (".", false, false).length(), 1) << text;

            const double shown = number.getDoubleValue();
            // The shown number must lie in (engine - 0.1, engine], with 0.001 of slack for the
            // float-to-double step. An engine value of 254.95 shown as 254.9 passes; 255.0 would
            // fail the upper bound.
            ASSERT_LE (shown, (double) engine + 1e-3) << text << " for " << engine;
            ASSERT_GT (shown, (double) engine - 0.1 - 1e-3) << text << " for " << engine;
        }
    }

    // The trailing space makes this name differ from "mid/high", so there is no readout.
    EXPECT_TRUE (VelkCLAF_CrossFreqLabel::readoutText ("mid/high ", 0.5).isEmpty());
}

TEST_F (LabelLooks, PresetNameIsCentredTextOnly)
{
    VelkCLAF_PresetNameLabel look;
    look.setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));

    juce::Label label { {}, {} };
    label.setLookAndFeel (&look);
    // The label ignores clicks on itself, so they can reach whatever lies beneath it.
    label.setInterceptsMouseClicks (false, true);
    label.setJustificationType (juce::Justification::centred);
    label.setText ("Warm Pad", juce::dontSendNotification);
    label.setSize (200, 30);

    auto centred = velklook::record (label);
    velklook::saveShot ({ &label }, "label-preset-name", juce::Colour (0xff333333));

    // Text only, in the look's colour, 0.9 of the height, centred in the border (5 and 1 pixels).
    ASSERT_EQ (centred.ops.size(), (size_t) velklook::glyphsOf (juce::Font ("Robot Bold", 27.0f, juce::Font::bold), "Warm Pad").size());
    ASSERT_EQ (centred.runs.size(), 1u);
    const auto& run = centred.runs[0];
    EXPECT_EQ (run.colour.getARGB(), 0xffddddddu);
    EXPECT_EQ (run.font.getTypefaceName(), "Robot Bold");
    EXPECT_TRUE (run.font.isBold());
    EXPECT_FLOAT_EQ (run.font.getHeight(), 27.0f);
    // The border leaves 5 px on each side and 1 px top and bottom, so the text area is 200 - 10 =
    // 190 wide and 30 - 2 = 28 high.
    EXPECT_TRUE (velklook::textSitsIn (run.origins, { 5, 1, 190, 28 }, run.font, juce::Justification::centred));
    const float textWidth = run.font.getStringWidthFloat ("Warm Pad");
    EXPECT_NEAR (run.origins.getX(), 5.0f + 0.5f * (190.0f - textWidth), 0.6f);

    // The label's own justification plays no part; a colour on the label wins over the look's.
    for (auto justification : { juce::Justification::left, juce::Justification::centredRight })
    {
        // Each justification must give the same origins as the centred recording.
        label.setJustificationType (justification);
        auto rec = velklook::record (label);
        ASSERT_EQ (rec.runs.size(), 1u);
        EXPECT_EQ (rec.runs[0].origins, run.origins);
    }

    // Overrides the look's 0xffdddddd for this label only.
    label.setColour (juce::Label::textColourId, juce::Colour (0xff40ff40));
    EXPECT_EQ (velklook::record (label).runs.at (0).colour.getARGB(), 0xff40ff40u);

    // An empty name draws nothing, so the button beneath shows alone.
    label.setText ({}, juce::dontSendNotification);
    EXPECT_TRUE (velklook::record (label).ops.empty());

    label.setLookAndFeel (nullptr);
}

TEST_F (MainLook, TooltipPlacement)
{
    VelkVORNIX_CLAF_Main look;
    const juce::String tip ("Undo");
    const auto layout = VelkVORNIX_CLAF_Main::layoutTooltipText (tip, juce::Colours::black);
    // The tip's size is its text layout plus 14 px across and 6 px down. The colour given to the
    // layout does not affect its size.
    const int w = (int) (layout.getWidth() + 14.0f), h = (int) (layout.getHeight() + 6.0f);

    struct Case { const char* what; juce::Point<int> mouse; juce::Rectangle<int> area; juce::Rectangle<int> expected; };
    // By default the tip sits 24 px right of and 6 px below the mouse: 500 + 24 = 524 and 300 + 6
    // = 306. In the right half it moves left by w + 12, and in the lower half up by h + 6. For the
    // fourth case, w - 1 + 24 would overrun the right edge at 2w, so x is pulled back to w. For
    // the fifth, the width is cut to the area, and x is 0.
    const Case cases[] = {
        { "upper left: lower right of the mouse", { 500, 300 },  { 0, 0, 1440, 900 }, { 524, 306, w, h } },
        { "lower right: flipped both ways",       { 1000, 800 }, { 0, 0, 1440, 900 }, { 1000 - (w + 12), 800 - (h + 6), w, h } },
        { "right half only",                      { 1000, 100 }, { 0, 0, 1440, 900 }, { 1000 - (w + 12), 106, w, h } },
        { "pulled back inside the area",          { w - 1, 20 }, { 0, 0, 2 * w, 100 }, { w, 26, w, h } },
        { "area narrower than the tip",           { 10, 10 },    { 0, 0, w - 20, 100 }, { 0, 16, w - 20, h } },
    };

    for (auto& c : cases)
        EXPECT_EQ (look.getTooltipBounds (tip, c.mouse, c.area), c.expected) << c.what;

    // A long tip wraps into balanced lines within 400 pixels.
    const auto longTip = juce::String::repeatedString ("Saves the current settings as a preset file in the preset folder. ", 4);
    // About 270 characters must wrap to at most 400 px plus the 14 px padding, which takes more
    // than three lines of 13 px text.
    const auto bounds = look.getTooltipBounds (longTip, { 10, 10 }, { 0, 0, 1920, 1080 });
    EXPECT_LE (bounds.getWidth(), 414);
    EXPECT_GT (bounds.getHeight(), 3 * 13);
}

TEST_F (MainLook, TooltipWindowIsBlackWithLightTextAndNoOutline)
{
    VelkVORNIX_CLAF_Main look;
    // With no parent, the window is placed on the desktop, so its bounds use the display's user
    // area.
    juce::TooltipWindow tooltips (nullptr, 700);
    tooltips.setLookAndFeel (&look);
    look.setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff000000));
    look.setColour (juce::TooltipWindow::textColourId, juce::Colour (0xffdddddd));
    // The look reads its own colours, not the window's.
    tooltips.setColour (juce::TooltipWindow::textColourId, juce::Colours::red);
    tooltips.setColour (juce::TooltipWindow::outlineColourId, juce::Colours::red);

    tooltips.displayTip ({ 100, 100 }, "Randomize FX Slot order");
    // The window's bounds match the look's placement for the same mouse point and area.
    EXPECT_EQ (tooltips.getBounds(), look.getTooltipBounds ("Randomize FX Slot order", { 100, 100 },
                                                            juce::Desktop::getInstance().getDisplays()
                                                                .getDisplayForPoint ({ 100, 100 })->userArea));

    auto rec = velklook::record (tooltips);
    velklook::saveShot ({ &tooltips }, "tooltip", juce::Colour (0xff4a4a4a), 3);

    ASSERT_FALSE (rec.ops.empty());
    EXPECT_EQ (rec.ops[0].kind, Op::rect);
    EXPECT_EQ (rec.ops[0].colour.getARGB(), 0xff000000u);
    // The first op is a rectangle covering the whole window in the look's black.
    EXPECT_EQ (rec.ops[0].bounds, tooltips.getLocalBounds().toFloat());

    ASSERT_EQ (rec.runs.size(), 1u);
    EXPECT_EQ (rec.runs[0].colour.getARGB(), 0xffddddddu);
    EXPECT_FLOAT_EQ (rec.runs[0].font.getHeight(), 13.0f);
    EXPECT_EQ (rec.runs[0].glyphs, velklook::glyphsOf (rec.runs[0].font, "Randomize FX Slot order"));

    // Every op after the background is a glyph, so no outline stroke is drawn, even with a red
    // outline colour set on the window.
    for (size_t i = 1; i < rec.ops.size(); ++i)
        EXPECT_EQ (rec.ops[i].kind, Op::glyph) << "op " << i;   // no outline

    // Hides the tip before the look is detached.
    tooltips.hideTip();
    tooltips.setLookAndFeel (nullptr);
}
