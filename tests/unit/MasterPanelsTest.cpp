/*
 * Checks the cross-band, in/out and three-band EQ panels against a processor's parameter state.
 * The tests cover bounds at given panel sizes, sampled pixel colours, the text each knob gives for
 * a normalised value, and the centre detent. They also check that knobs, read-outs and buttons
 * follow and change only their own parameters. PanelRig builds the processor under a temporary
 * home with the base look as default; click and doubleClick drive controls without a real mouse,
 * and changes made from another thread are awaited by pumping the message loop. Renders are saved
 * as screenshots for a person to look at.
 */
#include <gtest/gtest.h>
#include <thread>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/CrossBandPanel.h"
#include "editor/VelkVORNIX_3BandEqPanel.h"
#include "editor/VelkVORNIX_InOutPanel.h"
#include "lookandfeel/knobs_menus/VelkCLAF_CrossFreqLabel.h"
#include "GuiTestHelpers.h"
#include "LookTestRig.h"
#include "TestHelpers.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    // A processor to bind the panels to, with its settings in a temporary HOME.
    struct PanelRig
    {
        // Declared first so it is in place before the processor is constructed, and destroyed
        // after it.
        velktest::ScopedTempHome home;
        looktest::ScopedDefaultLook fonts;   // text in the embedded fonts, as in the editor
        VelkvornixAudioProcessor processor;
        // Bound after processor in declaration order, so the processor already exists when this
        // reference is taken.
        juce::AudioProcessorValueTreeState& state = *processor.parameterState;

        juce::RangedAudioParameter& param (const juce::String& id) { return *state.getParameter (id); }
        float value (const juce::String& id) { return param (id).getValue(); }
        // Values are normalised 0 to 1; setValueNotifyingHost sends the change to the parameter's
        // listeners, and the panel controls follow them.
        void set (const juce::String& id, float v) { param (id).setValueNotifyingHost (v); }

        // Host automation arrives on another thread.
        void automate (const juce::String& id, float v)
        {
            // The lambda captures by reference, which holds only because join waits for the thread
            // before id and v go out of scope.
            std::thread ([&] { set (id, v); }).join();
        }
    };

    void click (juce::Button& b)
    {
        bool done = false;
        // Replaces the button's onClick with one that only raises the local flag.
        b.onClick = [&] { done = true; };
        b.triggerClick();
        // triggerClick delivers the click through the message loop, so the loop is pumped until
        // onClick has run.
        velktest::pumpUntil ([&] { return done; });
        // Cleared so the button keeps no lambda that refers to the local flag after this function
        // returns.
        b.onClick = nullptr;
    }

    // What a double click on a knob hands the slider.
    void doubleClick (juce::Slider& knob)
    {
        const auto centre = knob.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        // Calls the slider's handler directly with a two-click event at the knob's centre, so no
        // window or pointer is needed.
        knob.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 0.0f,
                                                 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, centre, now, 2, false));
    }

    using KnobTextCase = std::pair<double, const char*>;
}

//==============================================================================
TEST (CrossBandPanel, LayoutFollowsThePanelSize)
{
    PanelRig rig;
    CrossBandPanel panel (rig.state);

    // Reference bounds at one panel size; the second size below checks that they are recomputed
    // from the size.
    panel.setSize (657, 38);   // its size in the editor at 943 x 589
    EXPECT_EQ (panel.knobs[0].getBounds(), Rect (118, 13, 49, 49));
    EXPECT_EQ (panel.knobs[1].getBounds(), Rect (485, 13, 49, 49));
    EXPECT_EQ (panel.readouts[0].getBounds(), Rect (20, 14, 85, 17));
    EXPECT_EQ (panel.readouts[1].getBounds(), Rect (547, 14, 85, 17));
    velktest::saveScreenshot (velktest::render (panel), "CrossBandPanel_657x38");

    panel.setSize (821, 46);
    EXPECT_EQ (panel.knobs[0].getBounds(), Rect (148, 16, 60, 60));
    EXPECT_EQ (panel.knobs[1].getBounds(), Rect (606, 16, 60, 60));
    EXPECT_EQ (panel.readouts[0].getBounds(), Rect (25, 17, 106, 20));
    EXPECT_EQ (panel.readouts[1].getBounds(), Rect (684, 17, 106, 20));

    // Split line at y 9 (2 thick), the X at a third of the width, caption boxes, ground.
    auto image = velktest::render (panel);
    velktest::saveScreenshot (image, "CrossBandPanel_821x46");
    EXPECT_EQ (velktest::argb (image, 4, 9), 0xff929292u);
    EXPECT_EQ (velktest::argb (image, 4, 8), 0xff929292u);
    EXPECT_EQ (velktest::argb (image, 274, 27), 0xff929292u);
    EXPECT_EQ (velktest::argb (image, 307, 19), 0xff383838u);
    EXPECT_EQ (velktest::argb (image, 417, 34), 0xff383838u);
    EXPECT_EQ (velktest::argb (image, 4, 40), 0xff121212u);
    EXPECT_EQ (velktest::argb (image, 410, 25), 0xff121212u);   // the gap between the boxes
}

TEST (CrossBandPanel, NarrowPanelStillDrawsTheSplitLines)
{
    PanelRig rig;
    CrossBandPanel panel (rig.state);
    // With this width the line's computed thickness is 0, and the test checks that a line is still
    // drawn.
    panel.setSize (150, 40);   // 0.0025 x 150 rounds to 0

    // A 1-pixel line centred on y 8 lights rows 7 and 8 half each.
    auto image = velktest::render (panel);
    // Both half-lit rows must be brighter than the 0xff121212 ground by more than 0.1, while row
    // 10 must be the ground itself.
    for (int y : { 7, 8 })
        EXPECT_GT (image.getPixelAt (5, y).getBrightness(), juce::Colour (0xff121212).getBrightness() + 0.1f) << y;
    EXPECT_EQ (velktest::argb (image, 5, 10), 0xff121212u);
}

TEST (CrossBandPanel, ReadoutsFollowTheirKnobsWhateverMovesThem)
{
    PanelRig rig;
    CrossBandPanel panel (rig.state);
    panel.setSize (657, 38);

    // What each read-out's look shows: the frequency for its name and its text value.
    auto shown = [&] (int i)
    {
        auto& r = panel.readouts[i];
        // Builds the text the read-out's look would draw from the read-out's name and its text
        // value, without rendering it.
        return VelkCLAF_CrossFreqLabel::readoutText (r.getName(), (double) r.getTextValue().getValue());
    };

    // The default texts for the two crossover knobs.
    EXPECT_EQ (shown (0), "254.9Hz");
    EXPECT_EQ (shown (1), "4427.1Hz");

    // Host automation moves knob and read-out without any mouse action.
    rig.automate ("lowmid_freq", 1.0f);
    // Automation arrives from another thread, so the message loop is pumped until the knob has
    // caught up before the read-out is checked.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return panel.knobs[0].getValue() == 1.0; }));
    EXPECT_EQ (shown (0), "1300Hz");
    // The other read-out is unchanged, so each read-out follows only its own knob.
    EXPECT_EQ (shown (1), "4427.1Hz");
    rig.automate ("midhigh_freq", 1.0f);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return shown (1) == "14000Hz"; }));
    velktest::saveScreenshot (velktest::render (panel), "CrossBandPanel_657x38_top");

    // A double click returns the knob, its parameter and its read-out to 0.5.
    rig.set ("midhigh_freq", 0.1f);
    // Set from the message thread, the read-out's value is checked at once, with no pumping.
    EXPECT_NEAR ((double) panel.readouts[1].getTextValue().getValue(), 0.1, 1e-6);
    doubleClick (panel.knobs[1]);
    EXPECT_EQ (rig.value ("midhigh_freq"), 0.5f);
    EXPECT_EQ ((double) panel.readouts[1].getTextValue().getValue(), 0.5);
    // The double click on the upper knob leaves the lower crossover at 1.0.
    EXPECT_EQ (rig.value ("lowmid_freq"), 1.0f);
}

//==============================================================================
TEST (InOutPanel, KnobTextsAndCentreDetent)
{
    PanelRig rig;
    VelkVORNIX_InOutPanel panel (rig.state);
    auto& input = *panel.knobs[0];
    auto& pan = *panel.knobs[1];
    auto& output = *panel.knobs[2];

    // The gain maps 0 to 1 linearly onto -12 to +12 dB: 0.6 gives 0.1 x 24 = +2.40. Just below the
    // middle the text keeps its minus sign as -0.00dB, while exactly 0.5 reads 0.00dB with no plus
    // sign.
    const KnobTextCase gains[] = { { 0.6, "+2.40dB" }, { 0.4999, "-0.00dB" }, { 0.75, "+6.00dB" },
                                   { 0.0, "-12.00dB" }, { 0.5, "0.00dB" }, { 1.0, "+12.00dB" } };
    for (auto [x, text] : gains)
    {
        EXPECT_EQ (input.getTextFromValue (x), text) << x;
        EXPECT_EQ (output.getTextFromValue (x), text) << x;
    }

    // 0.25 is halfway to the left, Left 50; a value 0.0001 from the centre reads 1, not 0, so only
    // exactly 0.5 reads Center.
    const KnobTextCase pans[] = { { 0.0, "Left 100" }, { 0.25, "Left 50" }, { 0.5, "Center" },
                                  { 0.75, "Right 50" }, { 1.0, "Right 100" }, { 0.4999, "Left 1" }, { 0.5001, "Right 1" } };
    for (auto [x, text] : pans)
        EXPECT_EQ (pan.getTextFromValue (x), text) << x;

    // The detent pulls 0.47 up to 0.4999 onto 0.5, and leaves 0.53 and 0.4699999 as they are. The
    // same cases are run on the gain and pan knobs alike.
    const std::pair<double, double> snaps[] = { { 0.47, 0.5 }, { 0.5299, 0.5 }, { 0.53, 0.53 }, { 0.4699999, 0.4699999 }, { 0.9, 0.9 } };
    for (auto [x, snapped] : snaps)
        for (auto* knob : panel.knobs)
            EXPECT_EQ (knob->snapValue (x, juce::Slider::absoluteDrag), snapped) << x;
}

TEST (InOutPanel, ControlsAreBoundToTheirParametersOnly)
{
    PanelRig rig;
    VelkVORNIX_InOutPanel panel (rig.state);
    panel.setSize (319, 234);

    const char* const knobIds[] = { "master_input", "master_pan", "master_output" };
    for (int k = 0; k < 3; ++k)
    {
        // Different values per knob (0.2, 0.3, 0.4) show that each knob is bound to its own
        // parameter and not to another's.
        rig.set (knobIds[k], 0.2f + 0.1f * (float) k);
        EXPECT_NEAR (panel.knobs[k]->getValue(), 0.2 + 0.1 * k, 1e-6) << k;
    }

    // "master_width" has no control here.
    rig.set ("master_width", 0.9f);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR (panel.knobs[k]->getValue(), 0.2 + 0.1 * k, 1e-6) << k;

    // The lock switches "inout_lock" between 0 and 1; Limit and Bypass each their own parameter.
    const float limit = rig.value ("master_limit"), bypass = rig.value ("master_bypass");
    // Each click flips inout_lock and the button's toggle; the next lines check that limit and
    // bypass are untouched.
    click (panel.lockButton);
    EXPECT_EQ (rig.value ("inout_lock"), 1.0f);
    EXPECT_TRUE (panel.lockButton.getToggleState());
    click (panel.lockButton);
    EXPECT_EQ (rig.value ("inout_lock"), 0.0f);
    EXPECT_EQ (rig.value ("master_limit"), limit);
    EXPECT_EQ (rig.value ("master_bypass"), bypass);

    click (*panel.buttons[1]);
    // Whatever its starting value, the bypass parameter must flip, and the other two parameters
    // must stay where they were.
    EXPECT_EQ (rig.value ("master_bypass"), bypass >= 0.5f ? 0.0f : 1.0f);
    EXPECT_EQ (rig.value ("master_limit"), limit);
    EXPECT_EQ (rig.value ("inout_lock"), 0.0f);

    // The output knob's reset sets its parameter to the middle value.
    doubleClick (*panel.knobs[2]);
    EXPECT_EQ (rig.value ("master_output"), 0.5f);
}

TEST (InOutPanel, LayoutAndTheHorizontalOutputMeter)
{
    PanelRig rig;
    VelkVORNIX_InOutPanel panel (rig.state);
    panel.setSize (319, 234);

    EXPECT_EQ (panel.knobs[0]->getBounds(), Rect (16, 89, 75, 75));
    EXPECT_EQ (panel.knobs[1]->getBounds(), Rect (123, 54, 75, 75));
    EXPECT_EQ (panel.knobs[2]->getBounds(), Rect (228, 89, 75, 75));
    EXPECT_EQ (panel.buttons[0]->getBounds(), Rect (153, 11, 57, 21));
    EXPECT_EQ (panel.buttons[1]->getBounds(), Rect (218, 11, 57, 21));
    EXPECT_EQ (panel.lockButton.getBounds(), Rect (291, 13, 20, 17));
    // These bounds are in the meter's own frame, before its transform.
    EXPECT_EQ (panel.meter.getBounds(), Rect (32, 25, 32, 246));
    // Turned a quarter turn clockwise and moved by (306, 156): shown at x 35..281, y 188..220.
    const auto shown = panel.meter.getTransform();
    EXPECT_EQ (shown.mat02, 306.0f);
    EXPECT_EQ (shown.mat12, 156.0f);
    // A clockwise quarter turn sends (x, y) to (-y + 306, x + 156): (32, 25) goes to (281, 188)
    // and (64, 271) to (35, 220).
    const auto topLeft = juce::Point<float> (32.0f, 25.0f).transformedBy (shown);
    const auto bottomRight = juce::Point<float> (64.0f, 271.0f).transformedBy (shown);
    EXPECT_NEAR (topLeft.x, 281.0f, 1e-3f);
    EXPECT_NEAR (topLeft.y, 188.0f, 1e-3f);
    EXPECT_NEAR (bottomRight.x, 35.0f, 1e-3f);
    EXPECT_NEAR (bottomRight.y, 220.0f, 1e-3f);

    // Left channel full scale, right channel quiet: on screen the upper bar fills from the left
    // (green) to the right (red), the lower bar stays unlit.
    panel.meter.leftMeter.fillSamples (2.0f);
    // The left meter is fed samples at 2.0 and both meters' timer callbacks are run directly, so
    // the render shows the levels without waiting for a timer.
    panel.meter.leftMeter.useTimeSlice();
    panel.meter.leftMeter.timerCallback();
    panel.meter.rightMeter.timerCallback();

    auto image = velktest::render (panel);
    velktest::saveScreenshot (image, "InOutPanel_319x234");
    // Row 196 crosses the upper bar and row 212 the lower one; x 45 and 270 sample the two ends of
    // each.
    EXPECT_EQ (velktest::argb (image, 45, 196), 0xff71b871u);
    EXPECT_EQ (velktest::argb (image, 270, 196), 0xffff4848u);
    EXPECT_EQ (velktest::argb (image, 45, 212), 0xff656565u);
    EXPECT_EQ (velktest::argb (image, 270, 212), 0xff656565u);

    // Caption strip 42 high; the darkened bottom strip from y 174.
    EXPECT_EQ (velktest::argb (image, 150, 40), 0xff1d1d1du);
    EXPECT_EQ (velktest::argb (image, 150, 43), 0xff3f3f3fu);
    EXPECT_EQ (velktest::argb (image, 10, 173), 0xff3f3f3fu);
    // The darkened strip is the 0xff3f3f3f ground with 0x1d1d1d laid over it at alpha 0x3f.
    EXPECT_EQ (velktest::argb (image, 10, 176), juce::Colour (0xff3f3f3f).overlaidWith (juce::Colour (0x3f1d1d1d)).getARGB());

    panel.setSize (254, 187);   // its size in the editor at 943 x 589
    velktest::saveScreenshot (velktest::render (panel), "InOutPanel_254x187");
}

//==============================================================================
TEST (EqPanel, KnobTexts)
{
    PanelRig rig;
    VelkVORNIX_3BandEqPanel panel (rig.state);

    const KnobTextCase gains[] = { { 0.5, "0.00dB" }, { 1.0, "+12.00dB" }, { 0.0, "-12.00dB" } };
    for (int i = 0; i < 3; ++i)
        for (auto [x, text] : gains)
            EXPECT_EQ (panel.knobs[i].getTextFromValue (x), text) << i << " " << x;

    // Each middle value is the geometric mean of its range: √(30 x 400) ≈ 109.54, √(200 x 5000) =
    // 1000 and √(2500 x 18000) ≈ 6708.20.
    const KnobTextCase freqs[3][3] = { { { 0.0, "30.00Hz" }, { 0.5, "109.54Hz" }, { 1.0, "400.00Hz" } },
                                       { { 0.0, "200.00Hz" }, { 0.5, "1000.00Hz" }, { 1.0, "5000.00Hz" } },
                                       { { 0.0, "2500.00Hz" }, { 0.5, "6708.20Hz" }, { 1.0, "18000.00Hz" } } };
    for (int i = 0; i < 3; ++i)
        for (auto [x, text] : freqs[i])
            EXPECT_EQ (panel.knobs[3 + i].getTextFromValue (x), text) << i << " " << x;

    // All six knobs, gains and frequencies, share the same centre detent.
    for (auto& knob : panel.knobs)
    {
        EXPECT_EQ (knob.snapValue (0.48, juce::Slider::absoluteDrag), 0.5);
        EXPECT_EQ (knob.snapValue (0.53, juce::Slider::absoluteDrag), 0.53);
    }
}

TEST (EqPanel, ControlsFollowTheirParameters)
{
    PanelRig rig;
    VelkVORNIX_3BandEqPanel panel (rig.state);

    for (int i = 0; i < 6; ++i)
    {
        // parameterIds is indexed in the same order as knobs, so knob i must show the value set on
        // parameter i.
        rig.set (panel.parameterIds[i], 0.1f * (float) (i + 1));
        EXPECT_NEAR (panel.knobs[i].getValue(), 0.1 * (i + 1), 1e-6) << i;
    }

    // knobs[4] is the middle frequency knob; its reset moves mastereq_midfreq to 0.5.
    doubleClick (panel.knobs[4]);
    EXPECT_EQ (rig.value ("mastereq_midfreq"), 0.5f);

    // ON from 0.5 up.
    const std::pair<float, bool> onOff[] = { { 0.5f, true }, { 0.49f, false }, { 1.0f, true }, { 0.0f, false } };
    for (auto [v, on] : onOff)
    {
        rig.automate ("mastereq_onoff", v);
        // The button is only updated through the message loop after automation from another
        // thread, so the test pumps until the toggle matches.
        EXPECT_TRUE (velktest::pumpUntil ([&] { return panel.onOffButton.getToggleState() == on; })) << v;
    }

    // The last automation left the parameter at 0, so the first click switches it on and the
    // second off again.
    click (panel.onOffButton);
    EXPECT_EQ (rig.value ("mastereq_onoff"), 1.0f);
    click (panel.onOffButton);
    EXPECT_EQ (rig.value ("mastereq_onoff"), 0.0f);
}

TEST (EqPanel, Layout)
{
    PanelRig rig;
    VelkVORNIX_3BandEqPanel panel (rig.state);
    panel.setSize (319, 203);

    // Three columns 99 pixels apart, with the gain knobs in the upper row and the frequency knobs
    // in the lower one.
    const int xs[] = { 27, 126, 225 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (panel.knobs[i].getBounds(), Rect (xs[i], 40, 67, 67)) << i;
        EXPECT_EQ (panel.knobs[3 + i].getBounds(), Rect (xs[i], 118, 67, 67)) << i;
    }
    EXPECT_EQ (panel.onOffButton.getBounds(), Rect (6, 4, 41, 20));

    auto image = velktest::render (panel);
    velktest::saveScreenshot (image, "EqPanel_319x203");
    // Rows 26 and 27 straddle the lower edge of the caption strip, so the strip is 27 pixels high
    // at this size.
    EXPECT_EQ (velktest::argb (image, 300, 26), 0xff1d1d1du);
    EXPECT_EQ (velktest::argb (image, 300, 27), 0xff3f3f3fu);

    // The smaller size is only saved as a screenshot to look at; no bounds or pixels are checked.
    panel.setSize (254, 162);
    velktest::saveScreenshot (velktest::render (panel), "EqPanel_254x162");
}
