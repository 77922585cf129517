#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>

#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "editor/slots/VelkVORNIX_EffectPanelMain.h"
#include "engine/EffectTypes.h"
#include "EditorTestRig.h"
#include "GuiTestHelpers.h"
#include "MenuTestHelpers.h"
#include "TestHelpers.h"

// The editor's knobs worked with the display's own pointer and wheel (xdotool through the X
// server, so JUCE sees exactly what a user's mouse sends, wheel steps included).
namespace
{
    bool haveXdotool() { return std::system ("command -v xdotool > /dev/null 2>&1") == 0; }

    // Counts the pointer events that reach the editor, so a test can wait for each action to
    // have arrived instead of guessing a delay.
    struct EventCounter : juce::MouseListener
    {
        void mouseUp (const juce::MouseEvent&) override { ++ups; }
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int ups = 0, wheels = 0;
    };

    struct WindowRig : velktest::EditorRig
    {
        WindowRig() : velktest::EditorRig (true)
        {
            editor->setTopLeftPosition (20, 20);
            editor->addMouseListener (&events, true);
            // mapped once it can take the focus; then a moment for the first paint
            EXPECT_TRUE (velktest::focusWindow (*editor));
            velktest::pumpMessages (20);
        }

        ~WindowRig() { editor->removeMouseListener (&events); }

        float value (const juce::String& id) { return velktest::plain (p, id); }

        void set (const juce::String& id, float plainValue)
        {
            velktest::setPlain (p, id, plainValue);
            velktest::pumpMessages (20);
        }

        void xdotool (const juce::String& args)
        {
            ASSERT_EQ (std::system (("xdotool " + args).toRawUTF8()), 0) << args;
        }

        void moveTo (juce::Component& c, int dy = 0)
        {
            const auto at = c.getScreenBounds().getCentre().translated (0, dy);
            xdotool ("mousemove " + juce::String (at.x) + " " + juce::String (at.y));
        }

        // Presses further apart than JUCE's double-click time, which would return the knob to 0.5.
        void waitOutDoubleClick() { velktest::pumpMessages (juce::MouseEvent::getDoubleClickTimeout() + 50); }

        void click (juce::Component& c)
        {
            waitOutDoubleClick();
            const int before = events.ups;
            moveTo (c);
            xdotool ("click 1");
            EXPECT_TRUE (velktest::pumpUntil ([&] { return events.ups > before; })) << "click not seen";
        }

        // One wheel notch: button 4 up, 5 down.
        void wheel (juce::Component& c, bool up, int notches = 1)
        {
            moveTo (c);
            for (int n = 0; n < notches; ++n)
            {
                const int before = events.wheels;
                xdotool (up ? "click 4" : "click 5");
                EXPECT_TRUE (velktest::pumpUntil ([&] { return events.wheels > before; })) << "wheel not seen";
            }
        }

        // Pressed on the knob's centre, moved up (negative dy) or down in steps, released.
        void drag (juce::Component& c, int dy)
        {
            waitOutDoubleClick();
            const int before = events.ups;
            moveTo (c);
            xdotool ("mousedown 1");
            for (int step = 1; step <= 10; ++step)
            {
                moveTo (c, dy * step / 10);
                velktest::pumpMessages (5);
            }
            xdotool ("mouseup 1");
            EXPECT_TRUE (velktest::pumpUntil ([&] { return events.ups > before; })) << "drag not seen";
        }

        juce::Slider& slotKnob (int band, int slot, int knob)
        {
            auto& column = *editor->mainPanel->bandContainers[band];
            return *column.slotPanels[(size_t) slot]->knobs[knob];
        }

        velktest::ScopedPointerPosition pointer; // other tests on this display find the pointer where it was
        EventCounter events;
    };

    struct KnobCase
    {
        const char* what;
        const char* id;
        bool detent; // holds at the centre
        std::function<juce::Slider& (WindowRig&)> knob;
    };

    std::vector<KnobCase> everyKindOfKnob()
    {
        return {
            { "mid band output", "midband_output", true, [] (WindowRig& r) -> juce::Slider& { return *r.editor->mainPanel->bandContainers[1]->bandPanel->knobs[3]; } },
            { "master pan", "master_pan", true, [] (WindowRig& r) -> juce::Slider& { return *r.editor->mainPanel->inOutPanel->knobs[1]; } },
            { "equaliser low gain", "mastereq_lowgain", true, [] (WindowRig& r) -> juce::Slider& { return r.editor->mainPanel->eqPanel->knobs[0]; } },
            { "low/mid crossover", "lowmid_freq", false, [] (WindowRig& r) -> juce::Slider& { return r.editor->mainPanel->crossoverPanel->knobs[0]; } },
            { "HPLP Vol", "lowband_fx1knob4", false, [] (WindowRig& r) -> juce::Slider& { return r.slotKnob (0, 0, 3); } },
        };
    }
}

TEST (EditorKnobs, StopAtBothEndsUnderTheRealPointer)
{
    if (! haveXdotool())
        GTEST_SKIP() << "xdotool not installed";

    WindowRig rig;
    rig.set ("lowband_fxslot1", (float) velk::fxHPLP);
    velktest::pumpMessages (100);

    for (const auto& c : everyKindOfKnob())
    {
        auto& knob = c.knob (rig);
        ASSERT_TRUE (knob.isShowing()) << c.what;

        // At the maximum: a click, a wheel notch up and a drag up all leave it there (they used to
        // wrap round to the minimum).
        rig.set (c.id, 1.0f);
        rig.click (knob);
        EXPECT_EQ (rig.value (c.id), 1.0f) << c.what << ": click at the maximum";
        rig.wheel (knob, true);
        EXPECT_EQ (rig.value (c.id), 1.0f) << c.what << ": wheel up at the maximum";
        rig.drag (knob, -150);
        EXPECT_EQ (rig.value (c.id), 1.0f) << c.what << ": drag up at the maximum";

        // At the minimum, the same downwards.
        rig.set (c.id, 0.0f);
        rig.click (knob);
        EXPECT_EQ (rig.value (c.id), 0.0f) << c.what << ": click at the minimum";
        rig.wheel (knob, false);
        EXPECT_EQ (rig.value (c.id), 0.0f) << c.what << ": wheel down at the minimum";
        rig.drag (knob, 150);
        EXPECT_EQ (rig.value (c.id), 0.0f) << c.what << ": drag down at the minimum";

        // A drag still moves it, and a drag past the end holds the end.
        rig.set (c.id, 0.9f);
        rig.drag (knob, -300);
        EXPECT_EQ (rig.value (c.id), 1.0f) << c.what << ": dragged up past the end";
        rig.drag (knob, 30);
        EXPECT_LT (rig.value (c.id), 1.0f) << c.what << ": dragged back down";
    }
}

TEST (EditorKnobs, TheCentreDetentHoldsDragsButNeverTrapsTheWheelOrAClick)
{
    if (! haveXdotool())
        GTEST_SKIP() << "xdotool not installed";

    WindowRig rig;

    for (const auto& c : everyKindOfKnob())
    {
        if (! c.detent)
            continue;

        auto& knob = c.knob (rig);

        // On its way down from +2.40 dB the wheel stops at the centre, and the next notch leaves it.
        rig.set (c.id, 0.6f);
        rig.wheel (knob, false, 3);
        EXPECT_EQ (rig.value (c.id), 0.5f) << c.what;
        rig.wheel (knob, false);
        const float below = rig.value (c.id);
        EXPECT_LT (below, 0.475f) << c.what << ": one notch down from the centre";
        EXPECT_GT (below, 0.45f) << c.what;
        rig.wheel (knob, false, 2);
        EXPECT_LT (rig.value (c.id), below - 0.05f) << c.what;

        // and upwards (0.41, 0.44, then a step into the detent): back to the centre, then out of it
        rig.wheel (knob, true, 2);
        EXPECT_EQ (rig.value (c.id), 0.5f) << c.what;
        rig.wheel (knob, true);
        EXPECT_GT (rig.value (c.id), 0.525f) << c.what << ": one notch up from the centre";

        // A key step leaves the centre too.
        rig.set (c.id, 0.5f);
        EXPECT_TRUE (knob.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        EXPECT_LT (rig.value (c.id), 0.5f) << c.what << ": key step down from the centre";

        // A plain click beside the centre leaves the value; a drag into the detent snaps.
        rig.set (c.id, 0.48f);
        rig.click (knob);
        EXPECT_EQ (rig.value (c.id), 0.48f) << c.what << ": click inside the detent";
        rig.set (c.id, 0.45f);
        rig.drag (knob, -8);
        EXPECT_EQ (rig.value (c.id), 0.5f) << c.what << ": dragged into the detent";
    }
}
