// The three knob looks, drawn through real sliders set up as the panels set them up.
#include <gtest/gtest.h>
#include "GuiTestHelpers.h"
#include "LookRecorder.h"
#include "LookTestRig.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_BipolarKnob.h"
#include "lookandfeel/knobs_menus/VelkVORNIX_CLAF_FxPanel_UnipolarKnob.h"
#include "lookandfeel/knobs_menus/VelkCLAF_CrossFreqKnob.h"

using velklook::Op;

// Texts resolve to the embedded fonts, as in the editor, whose main look is the default look.
class KnobLooks : public ::testing::Test
{
    // Held as a member, so it is in place before any Knob in a test body is built and lasts until
    // the test ends.
    looktest::ScopedDefaultLook fonts;
};

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // Each kind picks one of the three look classes in Knob::look and one branch of setUpKnob.
    enum class KnobKind { bipolar, effect, crossover };

    // A rotary slider with the settings and colours its panel gives it.
    void setUpKnob (juce::Slider& s, KnobKind kind, const juce::String& name, const juce::String& suffix, double value)
    {
        // With no text box, the whole slider bounds go to the look's drawing, which the geometry
        // checks depend on.
        s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        s.setRange (0.0, 1.0);
        s.setName (name);
        s.setTextValueSuffix (suffix);

        if (kind == KnobKind::crossover)
        {
            // The rotary span runs from 270° to 450° (90°), 180° in all. So 0 points left, 0.5 up
            // and 1 right, the angles PointerTurnsWithTheValue expects.
            s.setRotaryParameters (1.5f * pi, 2.5f * pi, false);
            // The crossover panel sets these too; the look must ignore them.
            s.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
            s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::red);
            s.setColour (juce::Slider::thumbColourId, juce::Colours::red);
        }
        else
        {
            // The rotary span runs from 234° to 486° (126°), 252° in all, so 0.5 lands on 360°,
            // straight up.
            s.setRotaryParameters (1.3f * pi, 2.7f * pi, false);
            const bool bipolar = kind == KnobKind::bipolar;
            // These colours are how the tests find ops in a recording: 0xff999999 is the bipolar
            // ring and 0xff121212 the effect ring.
            s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (bipolar ? 0xff999999 : 0xff121212));
            s.setColour (juce::Slider::thumbColourId, juce::Colour (bipolar ? 0xff808080 : 0xff5fa0e6));
            s.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffeeeeee));
            // The caption colour: expectPointerUpAndCaption is called with 0xffcccccc for bipolar
            // and 0xff121212 for effect.
            s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (bipolar ? 0xffcccccc : 0xff121212));
        }

        // The value is set without notifying listeners. Only the drawn angle matters here.
        s.setValue (value, juce::dontSendNotification);
    }

    struct Knob
    {
        explicit Knob (KnobKind k, const juce::String& name = "Input", const juce::String& suffix = "dB",
                       double value = 0.5, int w = 80, int h = 80)
            : kind (k)
        {
            // The look is attached before the colours and rotary parameters are set, so everything
            // is in place before the first draw.
            slider.setLookAndFeel (&look());
            setUpKnob (slider, kind, name, suffix, value);
            slider.setSize (w, h);
        }

        // Detaches the look before the members go. The slider is declared after the three looks,
        // so it is also destroyed before them.
        ~Knob() { slider.setLookAndFeel (nullptr); }

        // The crossover case breaks out of the switch and is returned after it. Each Knob owns its
        // own instance of every look.
        juce::LookAndFeel& look()
        {
            switch (kind)
            {
                case KnobKind::bipolar:   return bipolar;
                case KnobKind::effect:    return effect;
                case KnobKind::crossover: break;
            }
            return crossover;
        }

        KnobKind kind;
        VelkVORNIX_CLAF_BipolarKnob bipolar;
        VelkVORNIX_CLAF_FxPanel_UnipolarKnob effect;
        VelkCLAF_CrossFreqKnob crossover;
        juce::Slider slider;
    };

    std::vector<Op> glyphOps (const velklook::Recording& rec, juce::uint32 colour)
    {
        return rec.withColour (colour, Op::glyph);
    }

    // Checks position and size separately, printing the actual rectangle on a mismatch. The
    // default tolerance is 0.01 px.
    void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 0.01f)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << actual.toString();
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << actual.toString();
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << actual.toString();
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << actual.toString();
    }

    // An 80 x 80 knob at 0.5: the pointer bar stands straight up, 0.6 r to 0.8 r above the
    // centre (40, 32); the caption is the knob's name, bold, centred in its strip.
    void expectPointerUpAndCaption (const velklook::Recording& rec, juce::uint32 captionColour, const juce::String& name,
                                    juce::Rectangle<int> captionArea, float fontHeight)
    {
        // 0xffeeeeee is the fill colour setUpKnob gives both non-crossover kinds. With r = 29.6,
        // the expected rectangle is 0.24 r wide (7.104) and 0.2 r tall (5.92), with its top at 32
        // − 0.8 r (8.32).
        auto pointer = rec.withColour (0xffeeeeee, Op::path);
        ASSERT_EQ (pointer.size(), 1u);
        expectRect (pointer[0].bounds, { 40.0f - 3.552f, 32.0f - 23.68f, 7.104f, 5.92f }, 0.02f);

        auto caption = rec.runsWithColour (captionColour);
        ASSERT_EQ (caption.size(), 1u);
        EXPECT_EQ (caption[0].font.getTypefaceName(), "Robot Medium");
        EXPECT_FLOAT_EQ (caption[0].font.getHeight(), fontHeight);
        EXPECT_TRUE (caption[0].font.isBold());
        EXPECT_EQ (caption[0].glyphs, velklook::glyphsOf (caption[0].font, name));
        // Checks that the caption's glyph origins lie within the strip, centred as the
        // justification requires.
        EXPECT_TRUE (velklook::textSitsIn (caption[0].origins, captionArea, caption[0].font, juce::Justification::centred));
    }

    // A desktop window for the knobs whose look depends on the mouse; mouse events are handed to
    // its peer, so the test never moves the real pointer.
    struct MouseHost
    {
        MouseHost()
        {
            window.setBounds (40, 40, 300, 200);
            window.setVisible (true);
            // Putting the window on the desktop gives it a peer, which send needs in order to
            // deliver events.
            window.addToDesktop (0);
        }

        ~MouseHost()
        {
            // Moves the mouse outside the window so hover ends before the window goes. The next
            // case's host then starts with nothing hovered.
            send ({ -50.0f, -50.0f }, false);
            window.removeFromDesktop();
        }

        void send (juce::Point<float> pos, bool buttonDown)
        {
            // If the window has no peer, the event is dropped and the knob stays idle.
            if (auto* peer = window.getPeer())
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos,
                                        buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
        }

        juce::Component window;
    };
}

TEST_F (KnobLooks, BipolarKnobOf80PixelsHasItsGeometry)
{
    Knob knob (KnobKind::bipolar, "Input", "dB", 0.5);
    auto rec = velklook::record (knob.slider);
    {
        Knob pan (KnobKind::bipolar, "Pan", {}, 0.2), freq (KnobKind::bipolar, "Low Freq", "Hz", 0.8),
             width (KnobKind::bipolar, "Width", "%", 1.0);
        // The extra knobs exist only for the saved picture. The assertions use rec, recorded
        // earlier from knob alone.
        velklook::saveShot ({ &knob.slider, &pan.slider, &freq.slider, &width.slider }, "knobs-bipolar", juce::Colour (0xff1b1b1b));
    }

    auto outline = rec.withColour (0xff999999, Op::path);
    // The two ops are the ring and the small mark drawn in the gap above 12 o'clock.
    ASSERT_EQ (outline.size(), 2u);
    // The ring's square is (10.4, 2.4, 59.2, 59.2); its lower ends leave the bottom open.
    EXPECT_NEAR (outline[0].bounds.getX(), 10.4f, 0.02f);
    // With a gap at the top, the ring's highest point is a segment end 9° from vertical: cos 9° ≈
    // 0.9877, so y ≈ 32 − 29.24 = 2.76, not the square's 2.4.
    EXPECT_NEAR (outline[0].bounds.getY(), 32.0f - 29.6f * std::cos (0.05f * pi), 0.02f);   // segment ends at 9 degrees
    EXPECT_NEAR (outline[0].bounds.getWidth(), 59.19f, 0.02f);
    EXPECT_FALSE (outline[0].shape.contains (40.0f, 3.0f));    // the gap at 12 o'clock
    EXPECT_TRUE (outline[0].shape.contains (12.0f, 32.0f));
    expectRect (outline[1].bounds, { 35.0f, 0.0f, 9.0f, 7.0f });

    auto bezel = rec.withColour (0xff070707, Op::path);
    auto body = rec.withColour (0xff3a3a3a, Op::path);
    ASSERT_EQ (bezel.size(), 1u);
    ASSERT_EQ (body.size(), 1u);
    // The bezel measures 1.68 r across (1.68 × 29.6 = 49.73), and the body sits slightly inside
    // it.
    EXPECT_NEAR (bezel[0].bounds.getWidth(), 49.72f, 0.02f);
    EXPECT_NEAR (body[0].bounds.getWidth(), 47.73f, 0.02f);
    EXPECT_NEAR (body[0].bounds.getCentreX(), 40.0f, 0.01f);
    EXPECT_NEAR (body[0].bounds.getCentreY(), 32.0f, 0.01f);

    EXPECT_EQ (rec.withColour (0x7f000000, Op::rect).size(), 1u);   // the drop shadow
    EXPECT_EQ (rec.withColour (0xff808080, Op::path).size(), 1u);   // the cap

    // The caption strip is the 16 px below the 64 px knob area, with a 16 px font.
    expectPointerUpAndCaption (rec, 0xffcccccc, "Input", { 0, 64, 80, 16 }, 16.0f);

    // No brackets while the mouse is elsewhere.
    EXPECT_TRUE (rec.withColour (0xff6c6c6c, Op::path).empty());
}

TEST_F (KnobLooks, BipolarMarksFollowNameAndSuffix)
{
    struct Case { const char* name; const char* suffix; const char* left; const char* right; float height; juce::Rectangle<int> box; };
    // The table pins the rule down: name "Pan" gets L and R even with suffix Hz. The other names
    // shown get − and + unless the suffix is Hz, and lower-case "pan" with Hz gets nothing.
    const Case cases[] = {
        { "Pan",      "",   "L", "R", 11.2f, { 7, 51, 66, 16 } },
        { "Pan",      "Hz", "L", "R", 11.2f, { 7, 51, 66, 16 } },
        { "Input",    "dB", "-", "+", 16.0f, { 6, 51, 68, 11 } },
        { "Width",    "%",  "-", "+", 16.0f, { 6, 51, 68, 11 } },
        { "Knob",     "",   "-", "+", 16.0f, { 6, 51, 68, 11 } },
        { "Low Freq", "Hz", nullptr, nullptr, 0.0f, {} },
        { "pan",      "Hz", nullptr, nullptr, 0.0f, {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " / " + c.suffix);
        Knob knob (KnobKind::bipolar, c.name, c.suffix);
        auto rec = velklook::record (knob.slider);
        // Marks use the caption colour 0xffcccccc with its alpha lowered to 0xcc.
        auto marks = glyphOps (rec, 0xcccccccc);

        if (c.left == nullptr)
        {
            EXPECT_TRUE (marks.empty());
            continue;
        }

        ASSERT_EQ (marks.size(), 2u);
        EXPECT_FLOAT_EQ (marks[0].font.getHeight(), c.height);
        EXPECT_EQ (marks[0].glyphNumber, velklook::glyphsOf (marks[0].font, c.left)[0]);
        EXPECT_EQ (marks[1].glyphNumber, velklook::glyphsOf (marks[1].font, c.right)[0]);
        EXPECT_TRUE (velklook::textSitsIn (marks[0].bounds, c.box, marks[0].font, juce::Justification::left));
        EXPECT_TRUE (velklook::textSitsIn (marks[1].bounds, c.box, marks[1].font, juce::Justification::right));
        // Left mark at the box's left edge, right mark ending at its right edge.
        EXPECT_NEAR (marks[0].bounds.getX(), (float) c.box.getX(), 1.0f);
        // The right mark's start plus its advance should reach the box's right edge, within 1 px.
        const float rightAdvance = marks[1].font.getStringWidthFloat (c.right);
        EXPECT_NEAR (marks[1].bounds.getX() + rightAdvance, (float) c.box.getRight(), 1.0f);
    }
}

TEST_F (KnobLooks, EffectKnobOf80PixelsHasItsGeometry)
{
    Knob knob (KnobKind::effect, "Feedback", "", 0.5);
    auto rec = velklook::record (knob.slider);
    {
        Knob other (KnobKind::effect, "Time", {}, 0.0);
        velklook::saveShot ({ &knob.slider, &other.slider }, "knobs-effect", juce::Colour (0xff5a87b8));
    }

    // 0xff121212 is the outline colour setUpKnob gives the effect kind. Unlike the bipolar ring,
    // this one has no gap, so its top is the square's own 2.4.
    auto ring = rec.withColour (0xff121212, Op::path);
    ASSERT_EQ (ring.size(), 1u);
    EXPECT_NEAR (ring[0].bounds.getX(), 10.4f, 0.02f);
    EXPECT_NEAR (ring[0].bounds.getY(), 2.4f, 0.02f);   // one segment over the top

    // The cap takes the thumb colour: radius 0.527 r around (40, 32).
    auto cap = rec.withColour (0xff5fa0e6, Op::path);
    ASSERT_EQ (cap.size(), 1u);
    // 2 × 0.527 × 29.6 ≈ 31.2 px across.
    EXPECT_NEAR (cap[0].bounds.getWidth(), 2.0f * 0.52706304f * 29.6f, 0.05f);
    EXPECT_NEAR (cap[0].bounds.getCentreY(), 32.0f, 0.01f);

    // The effect caption strip starts at 63 and uses a 19 px font, unlike the bipolar 64 and 16.
    expectPointerUpAndCaption (rec, 0xff121212, "Feedback", { 0, 63, 80, 16 }, 19.0f);

    // 0xff000000 is the effect knob's hover brackets, which must not appear while idle.
    EXPECT_TRUE (rec.withColour (0xff000000, Op::path).empty());
}

TEST_F (KnobLooks, PointerTurnsWithTheValue)
{
    struct Case { KnobKind kind; double value; float degrees; juce::uint32 colour; juce::Point<float> centre; };
    const Case cases[] = {
        { KnobKind::bipolar,   0.0, 234.0f, 0xffeeeeee, { 40.0f, 32.0f } },
        { KnobKind::bipolar,   0.5,   0.0f, 0xffeeeeee, { 40.0f, 32.0f } },
        { KnobKind::bipolar,   1.0, 126.0f, 0xffeeeeee, { 40.0f, 32.0f } },
        { KnobKind::effect,    0.0, 234.0f, 0xffeeeeee, { 40.0f, 32.0f } },
        { KnobKind::effect,    1.0, 126.0f, 0xffeeeeee, { 40.0f, 32.0f } },
        { KnobKind::crossover, 0.0, 270.0f, 0x7affffff, { 40.0f, 29.6f } },
        { KnobKind::crossover, 0.5,   0.0f, 0x7affffff, { 40.0f, 29.6f } },
        { KnobKind::crossover, 1.0,  90.0f, 0x7affffff, { 40.0f, 29.6f } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ("kind " + juce::String ((int) c.kind) + " value " + juce::String (c.value));
        Knob knob (c.kind, "Input", "dB", c.value);
        auto rec = velklook::record (knob.slider);
        auto pointer = rec.withColour (c.colour, Op::path);
        ASSERT_EQ (pointer.size(), 1u);

        // Screen angle, 0 at 12 o'clock, clockwise.
        const auto d = pointer[0].bounds.getCentre() - c.centre;
        // Swapping the atan2 arguments and negating y makes straight up 0° and right 90°. A
        // pointer to the left, d = (−x, 0), gives −90°, which becomes 270°.
        float degrees = juce::radiansToDegrees (std::atan2 (d.x, -d.y));
        // Wrapping only below −0.5° keeps a reading such as −0.3° for an upright pointer near 0
        // rather than 359.7°, which would miss the tolerance.
        if (degrees < -0.5f)
            degrees += 360.0f;
        EXPECT_NEAR (degrees, c.degrees, 0.5f);
    }
}

TEST_F (KnobLooks, CrossoverKnobIsTrackAndPointerInFixedColours)
{
    // A wide area: the knob follows the height and is centred across the width.
    Knob knob (KnobKind::crossover, "Low/Mid", {}, 0.0, 100, 80);
    auto rec = velklook::record (knob.slider);
    velklook::saveShot ({ &knob.slider }, "knob-crossover", juce::Colour (0xff121212));

    auto track = rec.withColour (0xff808080, Op::path);
    ASSERT_EQ (track.size(), 1u);
    EXPECT_NEAR (track[0].bounds.getX(), 50.0f - 29.6f, 0.02f);
    EXPECT_NEAR (track[0].bounds.getRight(), 50.0f + 29.6f, 0.02f);
    EXPECT_NEAR (track[0].bounds.getY(), 0.0f, 0.02f);
    // A point 28 px below the centre lies in the opening at the bottom of the track.
    EXPECT_FALSE (track[0].shape.contains (50.0f, 29.6f + 28.0f));   // open at the bottom

    // Position 0 points left: from cx - 0.8 r to cx - 0.1 r at the centre's height.
    auto pointer = rec.withColour (0x7affffff, Op::path);
    ASSERT_EQ (pointer.size(), 1u);
    // From cx − 0.8 r (23.68) to cx − 0.1 r gives 0.7 r = 20.72 px wide. The 5.328 px height is
    // 0.18 r, centred on y 29.6.
    expectRect (pointer[0].bounds, { 50.0f - 23.68f, 29.6f - 2.664f, 20.72f, 5.328f }, 0.02f);

    // Nothing else is drawn, and nothing in the colours set on the slider.
    EXPECT_EQ (rec.ops.size(), 2u);
}

TEST_F (KnobLooks, MouseAndEnabledStateChangeOnlyBracketsOrPointer)
{
    // Per look: the colour that shows only under the mouse, and the colour that disabling removes.
    struct Case { KnobKind kind; juce::uint32 hoverColour; bool pressNeeded; };
    // pressNeeded: the crossover's bright pointer appears only with the button down, so its case
    // presses while hovering.
    const Case cases[] = {
        { KnobKind::bipolar,   0xff6c6c6c, false },   // brackets
        { KnobKind::effect,    0xff000000, false },   // brackets
        { KnobKind::crossover, 0xffdddddd, true },    // bright pointer
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ("kind " + juce::String ((int) c.kind));
        MouseHost host;
        // The slider sits inside a parent so that disabling can be tested through an ancestor as
        // well as directly.
        juce::Component parent;
        parent.setBounds (0, 0, 200, 100);
        host.window.addAndMakeVisible (parent);
        Knob knob (c.kind);
        parent.addAndMakeVisible (knob.slider);
        // With the slider at (10, 10), the mouse position (50, 50) in window coordinates lands
        // inside its 80 px square.
        knob.slider.setTopLeftPosition (10, 10);

        const auto idle = velklook::record (knob.slider);
        EXPECT_TRUE (idle.withColour (c.hoverColour, Op::path).empty());

        host.send ({ 50.0f, 50.0f }, c.pressNeeded);
        const auto hovered = velklook::record (knob.slider);
        auto hoverOps = hovered.withColour (c.hoverColour, Op::path);
        ASSERT_EQ (hoverOps.size(), 1u);

        if (c.kind != KnobKind::crossover)
        {
            // Brackets on the corners: legs of 9 (bipolar) or 10 (effect) pixels.
            const float leg = c.kind == KnobKind::bipolar ? 9.0f : 10.0f;
            const float half = c.kind == KnobKind::bipolar ? 2.0f : 2.4f;
            // The bracket bounds reach past each slider edge: by 2 px for bipolar and 2.4 px for
            // effect.
            expectRect (hoverOps[0].bounds, { -half, -half, 80.0f + 2.0f * half, 80.0f + 2.0f * half }, 0.05f);
            // On the left edge, a point just inside the leg length is drawn and one just past it
            // is not. The next line checks the same at the bottom-right corner.
            EXPECT_TRUE (hoverOps[0].shape.contains (0.0f, leg - 0.5f));
            EXPECT_FALSE (hoverOps[0].shape.contains (0.0f, leg + 0.5f));
            EXPECT_TRUE (hoverOps[0].shape.contains (80.0f - leg + 0.5f, 80.0f));
            // The middle of the top edge is empty, so the brackets cover only the corners.
            EXPECT_FALSE (hoverOps[0].shape.contains (40.0f, 0.0f));
            velklook::saveShot ({ &knob.slider }, "knob-hovered-" + juce::String ((int) c.kind), juce::Colour (0xff808080));
        }

        // Disabled, directly or through a parent: under the mouse it looks as it does idle,
        // except that the crossover knob loses its pointer.
        for (int viaParent = 0; viaParent < 2; ++viaParent)
        {
            (viaParent ? static_cast<juce::Component&> (parent) : knob.slider).setEnabled (false);
            const auto disabled = velklook::record (knob.slider);

            if (c.kind == KnobKind::crossover)
            {
                // Disabled, the crossover draws its track alone, with no pointer in any colour.
                EXPECT_EQ (disabled.ops.size(), 1u);
                EXPECT_EQ (disabled.withColour (0xff808080, Op::path).size(), 1u);
            }
            else
            {
                // Op by op, colour and bounds match the idle drawing, so the hover brackets are
                // absent while the mouse is still over the knob.
                ASSERT_EQ (disabled.ops.size(), idle.ops.size());
                for (size_t i = 0; i < idle.ops.size(); ++i)
                {
                    EXPECT_EQ (disabled.ops[i].colour, idle.ops[i].colour);
                    EXPECT_EQ (disabled.ops[i].bounds, idle.ops[i].bounds);
                }
            }

            (viaParent ? static_cast<juce::Component&> (parent) : knob.slider).setEnabled (true);
        }

        // Releases any press before the host's destructor moves the mouse away.
        host.send ({ 50.0f, 50.0f }, false);
    }
}

TEST_F (KnobLooks, SharedGeometryFollowsTheKnobSize)
{
    // One look serves every knob of a panel; a knob of the same width but another height must
    // not draw the geometry of the knob painted before it.
    for (auto kind : { KnobKind::bipolar, KnobKind::effect })
    {
        SCOPED_TRACE ("kind " + juce::String ((int) kind));
        Knob shared (kind, "Input", "dB", 0.3, 80, 80);
        // tall shares the very look instance that shared uses. fresh has its own instance, as the
        // reference.
        juce::Slider tall;
        tall.setLookAndFeel (&shared.look());
        setUpKnob (tall, kind, "Output", "dB", 0.3);
        tall.setSize (80, 120);

        Knob fresh (kind, "Output", "dB", 0.3, 80, 120);

        // Drawing the 80 × 80 knob first leaves whatever the look keeps from it in place before
        // tall is drawn.
        velklook::record (shared.slider);
        const auto afterOther = velklook::record (tall);
        const auto alone = velklook::record (fresh.slider);
        // Detached before tall is destroyed, as Knob's destructor does for its own slider.
        tall.setLookAndFeel (nullptr);

        ASSERT_EQ (afterOther.ops.size(), alone.ops.size());
        for (size_t i = 0; i < alone.ops.size(); ++i)
        {
            EXPECT_EQ (afterOther.ops[i].bounds, alone.ops[i].bounds) << "op " << i;
            // Font heights are compared too, because the caption's size follows the knob's size.
            EXPECT_EQ (afterOther.ops[i].font.getHeight(), alone.ops[i].font.getHeight()) << "op " << i;
        }

        // And back: the first knob draws as it did.
        const auto again = velklook::record (shared.slider);
        // A fresh 80 × 80 knob is the reference showing that drawing tall did not change how
        // shared draws.
        Knob fresh80 (kind, "Input", "dB", 0.3, 80, 80);
        const auto alone80 = velklook::record (fresh80.slider);
        ASSERT_EQ (again.ops.size(), alone80.ops.size());
        for (size_t i = 0; i < alone80.ops.size(); ++i)
            EXPECT_EQ (again.ops[i].bounds, alone80.ops[i].bounds) << "op " << i;
    }
}
