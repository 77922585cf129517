/*
 * Tests the editor's effect slot panels against the processor's parameters: a band slot panel set
 * up as the band column does it, the master slot inside its frame, the knob value texts, and the
 * master slot placed in the whole editor. Each test builds a Processor and drives it through
 * parameters (setPlain and plain), the panel's menu, arrows and buttons, snapshots, undo or the
 * slot context menu. It then reads back parameter values, bounds, colours or rendered pixels. Menu
 * picks reach a panel asynchronously, so the message loop is pumped before anything is checked.
 * p.busyValue, which the panels share, decides whether a pick writes the new effect's defaults.
 */
#include <gtest/gtest.h>
#include <thread>

#include "core/VelkvornixAudioProcessor.h"
#include "editor/slots/VelkVORNIX_EffectPanelMain.h"
#include "editor/slots/VelkVORNIX_MasterFxPanel.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "editor/slots/VelkVORNIX_EffectSlotTables.h"
#include "engine/EffectTypes.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "EditorTestRig.h"
#include "GuiTestHelpers.h"
#include "LookTestRig.h"
#include "TestHelpers.h"

namespace
{
    using Processor = VelkvornixAudioProcessor;
    using velktest::argb;

    using velktest::plain, velktest::setPlain;

    // A band slot panel as the band column sets it up.
    struct BandSlot
    {
        // The default 271 x 98 is the size that the layout and colour tests measure against; band
        // and slot are zero-based, so (1, 2) is the "midband_fx3" parameters.
        BandSlot (Processor& p, int band, int slot, int w = 271, int h = 98)
            : panel (*p.parameterState, band, slot)
        {
            // Binding to the processor's busyValue means a test that sets p.busyValue makes this
            // panel treat its picks as busy ones, and these keep the slot's values.
            panel.busyValue.referTo (p.busyValue);
            panel.setOpaque (true);
            // completeSetUp runs before setBounds, so the first layout is done on a completed
            // panel.
            panel.completeSetUp();
            panel.setBounds (0, 0, w, h);
        }

        // Owned here; tests take a reference to it and keep the BandSlot alive as long as they use
        // the panel.
        VelkVORNIX_EffectPanelMain panel;
    };

    // The user's pick in the open list: the menu reports it asynchronously, as its popup does.
    void pickInMenu (VelkVORNIX_EffectSlotEditor& editor, int type)
    {
        // Menu ids are type + 1, so id 1 is None (type 0) and id 29 is the last separator (type
        // 28). The wait ends once the panel's effectType shows the pick, and the five extra rounds
        // let the writes that follow the pick arrive before the caller checks parameters.
        editor.menus[0]->setSelectedId (type + 1);
        velktest::pumpUntil ([&] { return editor.effectType == type; });
        velktest::pumpMessages (5);
    }

    // Returns nine plain values in a fixed order, knobs 1 to 5 then buttons 1 to 4. The expected
    // vectors use this order, so Chorus's { 0.3, 0.5, 0, 0, 0.5, 1, 0, 0, 0 } means knob 5 at 0.5
    // and button 1 on.
    std::vector<float> slotValues (Processor& p, const juce::String& knobPrefix, const juce::String& buttonPrefix)
    {
        std::vector<float> v;
        for (int k = 1; k <= 5; ++k)
            v.push_back (plain (p, knobPrefix + juce::String (k)));
        for (int b = 1; b <= 4; ++b)
            v.push_back (plain (p, buttonPrefix + juce::String (b)));
        return v;
    }

    // Band 1, slot index 2 is "midband_fx3"; the master slot's names carry no slot number.
    std::vector<float> midSlot3Values (Processor& p) { return slotValues (p, "midband_fx3knob", "midband_fx3button"); }
    std::vector<float> masterValues (Processor& p) { return slotValues (p, "masterfx_knob", "masterfx_button"); }

    // Knobs get v, and each button is on only when v > 0.5. With 0.77 this gives five 0.77 and
    // four 1.0, the keptValues checked later, and no effect's defaults in these tests contain
    // 0.77, so any default written shows.
    void setSlotValues (Processor& p, const juce::String& knobPrefix, const juce::String& buttonPrefix, float v)
    {
        for (int k = 1; k <= 5; ++k)
            setPlain (p, knobPrefix + juce::String (k), v);
        for (int b = 1; b <= 4; ++b)
            setPlain (p, buttonPrefix + juce::String (b), v > 0.5f ? 1.0f : 0.0f);
    }

    // The ARGB of the colour the component resolves for the id, so that colours compare as plain
    // integers.
    juce::uint32 colourOf (juce::Component& c, int id) { return c.findColour (id).getARGB(); }
}

// ---------------------------------------------------------------------------------------------

TEST (EffectSlotPanel, ControlsAreBoundToTheirSlotsParameters)
{
    Processor p;
    // Built directly, without BandSlot, so these checks see the panel before completeSetUp and
    // before it has any size.
    VelkVORNIX_EffectPanelMain panel (*p.parameterState, 1, 2);

    // as built, before the band column completes it
    for (int k = 0; k < 5; ++k)
    {
        // Until it is completed, every knob has a generic name and a double-click value of 0.5.
        EXPECT_EQ (panel.knobs[k]->getName(), "Knob" + juce::String (k + 1));
        EXPECT_EQ (panel.knobs[k]->getDoubleClickReturnValue(), 0.5);
    }
    EXPECT_EQ (colourOf (*panel.buttons[0], juce::TextButton::buttonOnColourId), 0xff797979u);
    EXPECT_EQ (colourOf (*panel.menus[0], juce::ComboBox::backgroundColourId), 0xff757575u);
    EXPECT_EQ (panel.buttons[1]->getComponentID(), "Up2");
    EXPECT_EQ (panel.buttons[2]->getComponentID(), "Down2");
    EXPECT_EQ (panel.buttons[1]->getName(), "Up");
    EXPECT_EQ (panel.buttons[2]->getName(), "Down");
    for (int i : { 1, 2 })
        EXPECT_EQ (colourOf (*panel.buttons[i], juce::TextButton::buttonColourId), 0xff808080u);

    auto& menu = *panel.menus[0];
    // 24 effects followed by 5 separator items, with ids 25 to 29.
    ASSERT_EQ (menu.getNumItems(), 29);
    const juce::StringArray texts { "None", "Delay", "EnvDelay", "PingPong", "Reverb", "Chorus", "Flanger", "Phaser",
                                    "Comb", "Tremolo/Pan", "Random Pan", "Ring Mod", "Formant", "Freq Shift",
                                    "Pitch Shift", "Clipper", "Lofi", "OverDrive", "Compressor", "EnvShaper", "Gate",
                                    "HPLP", "RvrsDelay", "M-Tap" };
    for (int i = 0; i < 29; ++i)
    {
        EXPECT_EQ (menu.getItemId (i), i + 1);
        // Items 0 to 23 carry the effect names in type order; items 24 to 28 all read "--------".
        EXPECT_EQ (menu.getItemText (i), i < 24 ? texts[i] : juce::String ("--------")) << i;
    }

    // every control follows its own parameter of band 1, slot 3 (and nothing else's)
    for (int k = 1; k <= 5; ++k)
    {
        setPlain (p, "midband_fx3knob" + juce::String (k), 0.1f * (float) k);
        // Slot 2's knobs are written as well, to 0.9, so a control bound to the wrong slot would
        // show 0.9 instead of 0.1 k.
        setPlain (p, "midband_fx2knob" + juce::String (k), 0.9f);
        EXPECT_FLOAT_EQ ((float) panel.knobs[k - 1]->getValue(), 0.1f * (float) k) << k;
    }

    // buttons[0] is the on/off button and buttons[3] is function button 1, bound to "button1";
    // function buttons 2 to 4 are separate members.
    juce::TextButton* toggles[] = { panel.buttons[0], panel.buttons[3], panel.funcButton2.get(),
                                    panel.funcButton3.get(), panel.funcButton4.get() };
    const juce::String toggleIds[] = { "midband_slotonoff3", "midband_fx3button1", "midband_fx3button2",
                                       "midband_fx3button3", "midband_fx3button4" };
    for (int i = 0; i < 5; ++i)
    {
        const bool before = toggles[i]->getToggleState();
        // The parameter is written to the opposite of the button's current state, so the check
        // passes whatever the button starts at.
        setPlain (p, toggleIds[i], before ? 0.0f : 1.0f);
        EXPECT_NE (toggles[i]->getToggleState(), before) << toggleIds[i];
    }

    // a type between two items shows the one the engine plays; a pick writes the item index,
    // separators too
    setPlain (p, "midband_fxslot3", 3.6f);
    // 3.6 lies between PingPong (3) and Reverb (4); the menu shows the lower one, as the test
    // further down checks for other values.
    EXPECT_EQ (menu.getText(), "PingPong");
    panel.busyValue = true; // keep defaults out of this
    for (int id : { 25, 29 })
    {
        // The pick is sent synchronously, so the parameter can be read straight after; separators
        // write their index too, id 25 as 24 and id 29 as 28.
        menu.setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (plain (p, "midband_fxslot3"), (float) (id - 1));
    }
    // Slot 2's type stays at 0: the picks wrote only slot 3's type.
    EXPECT_EQ (plain (p, "midband_fxslot2"), 0.0f);
}

// What each menu entry shows: knobs, where the function buttons sit and what they say.
TEST (EffectSlotPanel, LayoutFollowsTheEffect)
{
    // knobs is how many knobs show; each fNUnder is the 1-based knob column that function button N
    // sits under, 0 meaning it is hidden. An empty f4Text means button 4's caption is not checked.
    struct Rule { int type; int knobs; int f1Under; const char* f1Text; int f2Under, f3Under, f4Under; const char* f4Text; };
    const Rule rules[] = {
        { 0, 0, 0, "---", 0, 0, 0, "" },        { 1, 5, 1, "Sync", 0, 0, 0, "" },
        { 2, 5, 1, "Sync", 2, 0, 0, "" },       { 3, 5, 1, "Sync", 0, 0, 4, "pingpong" },
        { 4, 4, 0, "---", 0, 0, 0, "" },        { 5, 5, 2, "Width", 0, 0, 0, "" },
        { 6, 5, 2, "Width", 0, 0, 0, "" },      { 7, 5, 2, "Width", 0, 0, 0, "" },
        { 8, 5, 2, "Width", 0, 0, 0, "" },      { 9, 5, 2, "Width", 0, 0, 0, "" },
        { 10, 5, 0, "---", 0, 0, 0, "" },       { 11, 4, 2, "Width", 0, 0, 0, "" },
        { 12, 5, 2, "Width", 0, 0, 0, "" },     { 13, 5, 0, "Width", 0, 0, 0, "" },
        { 14, 4, 2, "Detune", 1, 0, 0, "" },    { 15, 5, 1, "Fold", 2, 0, 0, "" },
        { 16, 5, 1, "Width", 0, 0, 0, "" },     { 17, 5, 0, "---", 0, 0, 0, "" },
        { 18, 5, 0, "---", 0, 0, 0, "" },       { 19, 4, 0, "---", 1, 2, 0, "" },
        { 20, 5, 0, "---", 0, 0, 0, "" },       { 21, 4, 0, "---", 0, 0, 0, "" },
        { 22, 5, 1, "Sync", 0, 0, 0, "" },      { 23, 5, 1, "Sync", 0, 0, 2, "mtap" },
        { 24, 0, 0, "---", 0, 0, 0, "" },       { 28, 0, 0, "---", 0, 0, 0, "" },
    };

    // 271 x 98: gap 1, knobs 51 wide from x 4 at y 27; buttons 35 x 13 at y 80
    Processor p;
    // Busy, so the picks in this test only change the layout and write no defaults.
    p.busyValue = true;
    BandSlot slot (p, 0, 0);
    auto& panel = slot.panel;

    for (auto& r : rules)
    {
        SCOPED_TRACE (r.type);
        // Every rule is reached through the same panel, so each layout must also undo what the
        // previous effect showed.
        pickInMenu (panel, r.type);

        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ (panel.knobs[k]->isVisible(), k < r.knobs) << "knob " << k + 1;
            // Every knob learns the type, including hidden ones, since its value text depends on
            // it.
            EXPECT_EQ (panel.knobs[k]->effectType, r.type);
            if (k < r.knobs)
            {
                // Knob k starts at 4 + 52 k, a 51-pixel knob plus a 1-pixel gap; knob 3 (k = 2)
                // sits at x 108 to 158.
                EXPECT_EQ (panel.knobs[k]->getBounds(), juce::Rectangle<int> (4 + 52 * k, 27, 51, 51));
            }
        }

        // The on/off button shows only for effects with knobs, so None (0) and the separators hide
        // it.
        EXPECT_EQ (panel.buttons[0]->isVisible(), r.knobs > 0);
        EXPECT_EQ (panel.buttons[3]->getButtonText(), r.f1Text);
        if (*r.f4Text != 0)
        {
            EXPECT_EQ (panel.funcButton4->getButtonText(), r.f4Text);
        }

        const std::pair<juce::TextButton*, int> placed[] = { { panel.buttons[3], r.f1Under }, { panel.funcButton2.get(), r.f2Under },
                                                             { panel.funcButton3.get(), r.f3Under }, { panel.funcButton4.get(), r.f4Under } };
        for (int f = 0; f < 4; ++f)
        {
            const auto [button, under] = placed[f];
            EXPECT_EQ (button->isVisible(), under > 0) << "function button " << f + 1;
            if (under > 0)
            {
                // A function button is centred under its knob: the knob's centre, 4 + 52 (under -
                // 1) + 25, less 17 for half of its 35 width. Under knob 2 that gives x 64,
                // spanning 64 to 98.
                EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (4 + 52 * (under - 1) + 25 - 17, 80, 35, 13)) << "function button " << f + 1;
            }
        }
    }

    // PingPong shows function button 4 and EnvShaper function buttons 2 and 3, so these
    // screenshots cover the less common button placements.
    for (int type : { 3, 19 })
    {
        // The embedded fonts are installed for the screenshot, so the saved image does not depend
        // on the machine's fonts.
        looktest::ScopedDefaultLook fonts;
        pickInMenu (panel, type);
        velktest::saveScreenshot (velktest::render (panel), "band-slot-271x98-type" + juce::String (type));
    }

    // a narrow panel still spaces its knobs a pixel apart
    pickInMenu (panel, 1);
    // At width 90 the knobs are narrower than 51, but the gap between knobs 1 and 2 stays one
    // pixel.
    panel.setSize (90, 98);
    EXPECT_EQ (panel.knobs[1]->getX() - panel.knobs[0]->getRight(), 1);
}

TEST (EffectSlotPanel, SharedRowLayout)
{
    Processor p;
    BandSlot slot (p, 0, 0, 271, 98);
    auto& panel = slot.panel;

    // At 271 wide the shared top row has on/off, menu, the two arrows and the Up and Down buttons
    // at fixed places, all 15 high at y 4 (the on/off button is 33 wide).
    EXPECT_EQ (panel.buttons[0]->getBounds(), juce::Rectangle<int> (26, 4, 33, 15));
    EXPECT_EQ (panel.menus[0]->getBounds(), juce::Rectangle<int> (66, 4, 95, 15));
    EXPECT_EQ (panel.leftArrow.getBounds(), juce::Rectangle<int> (166, 4, 15, 15));
    EXPECT_EQ (panel.rightArrow.getBounds(), juce::Rectangle<int> (185, 4, 15, 15));
    EXPECT_EQ (panel.buttons[1]->getBounds(), juce::Rectangle<int> (230, 4, 15, 15));
    EXPECT_EQ (panel.buttons[2]->getBounds(), juce::Rectangle<int> (250, 4, 15, 15));
}

// Colours, captions and defaults of each entry; the brighter column is the one given for checking.
TEST (EffectSlotPanel, ColoursCaptionsAndDefaultsFollowTheEffect)
{
    // Each row is { type colour, brighter colour } for types 0 to 28; the separator rows 24 to 28
    // repeat None's pair.
    const juce::uint32 colours[][2] = {
        { 0xff323232, 0xff6c6c6c }, { 0xff72c076, 0xff9ad29d }, { 0xffbadcad, 0xffcde6c4 }, { 0xff808000, 0xffa4a448 },
        { 0xffb3ffff, 0xffc8ffff }, { 0xff2196f3, 0xff60b4f6 }, { 0xffadcc29, 0xffc4da66 }, { 0xffff9447, 0xffffb27b },
        { 0xff28cecd, 0xff65dcdb }, { 0xff96514d, 0xffb4827f }, { 0xffc0a2c7, 0xffd2bcd7 }, { 0xffe56afb, 0xffec94fc },
        { 0xff8da0b6, 0xffadbbca }, { 0xfff2dea8, 0xfff5e7c0 }, { 0xfff09199, 0xfff4b0b6 }, { 0xffffd700, 0xffffe248 },
        { 0xffc0c0c0, 0xffd2d2d2 }, { 0xff547858, 0xff849e87 }, { 0xffff5148, 0xffff827c }, { 0xffd2a446, 0xffdebe7a },
        { 0xffe8d3d1, 0xffeedfde }, { 0xffd8e698, 0xffe3edb5 }, { 0xffddbb99, 0xffe6ceb6 }, { 0xffa5c9c1, 0xffbed8d2 },
        { 0xff323232, 0xff6c6c6c }, { 0xff323232, 0xff6c6c6c }, { 0xff323232, 0xff6c6c6c }, { 0xff323232, 0xff6c6c6c },
        { 0xff323232, 0xff6c6c6c },
    };

    Processor p;
    BandSlot slot (p, 1, 2);
    auto& panel = slot.panel;

    for (int type = 0; type < 29; ++type)
    {
        SCOPED_TRACE (type);
        pickInMenu (panel, type);
        // Empty means None or a separator; these get the neutral menu, Up/Down and arrow colours.
        const bool empty = type == 0 || type > 23;
        const auto c = colours[type][0], bright = colours[type][1];

        for (auto* knob : panel.knobs)
            EXPECT_EQ (colourOf (*knob, juce::Slider::thumbColourId), bright);
        // Only None turns the on/off button grey; a separator's on colour is its table colour
        // 0xff323232, unlike the master slot further down.
        EXPECT_EQ (colourOf (*panel.buttons[0], juce::TextButton::buttonOnColourId), type == 0 ? 0xff797979u : c);
        // Function buttons 1 and 4 use the brighter colour, like the knob thumbs.
        for (juce::Component* f : { (juce::Component*) panel.buttons[3], (juce::Component*) panel.funcButton4.get() })
            EXPECT_EQ (colourOf (*f, juce::TextButton::buttonOnColourId), type == 0 ? 0xff797979u : bright);
        EXPECT_EQ (colourOf (*panel.menus[0], juce::ComboBox::backgroundColourId), empty ? 0xff757575u : c);
        for (int i : { 1, 2 })
            EXPECT_EQ (colourOf (*panel.buttons[i], juce::TextButton::buttonColourId), empty ? 0xff808080u : 0xff121212u);
        for (auto* arrow : { &panel.leftArrow, &panel.rightArrow })
        {
            EXPECT_EQ (colourOf (*arrow, juce::TextButton::buttonColourId), empty ? 0xff808080u : c);
            EXPECT_EQ (colourOf (*arrow, juce::TextButton::textColourOffId), empty ? 0xff000000u : 0xff121212u);
            EXPECT_EQ (colourOf (*arrow, juce::TextButton::textColourOnId), 0xffaaaaaau);
        }
        // Separators clear the knob captions altogether, while None shows "---".
        if (type > 23)
        {
            for (auto* knob : panel.knobs)
                EXPECT_EQ (knob->getName(), "");
        }
    }

    // captions and defaults of a few entries: knob and button parameters, double-click values
    struct Row { int type; const char* captions[5]; float defaults[9]; };
    // defaults holds knob 1 to 5 then button 1 to 4, the same nine values slotValues reads; the
    // first five are also each knob's double-click value. Type 26 is a separator, and picking it
    // writes all zeros.
    const Row rows[] = {
        { 0,  { "---", "---", "---", "---", "---" },         { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { 4,  { "Pre", "Decay", "HiDamp", "Mix", "---" },     { 0.3f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0, 0 } },
        { 5,  { "Rate", "Mod", "FB", "Gain", "D/W" },         { 0.3f, 0.5f, 0, 0, 0.5f, 1, 0, 0, 0 } },
        { 18, { "Thresh", "Ratio", "Atk", "Rel", "Gain" },    { 1, 0, 0.3f, 0.5f, 0, 0, 0, 0, 0 } },
        { 21, { "LoDamp", "HiDamp", "Gain", "Vol", "---" },   { 0, 0, 0, 1, 0, 0, 0, 0, 0 } },
        { 23, { "Time", "Mode", "FB", "HiDamp", "Lev" },      { 0.5f, 0, 0.5f, 0, 0.5f, 0, 0, 0, 0 } },
        { 26, { "", "", "", "", "" },                         { 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (auto& r : rows)
    {
        SCOPED_TRACE (r.type);
        // Every slot value is set to 0.77 before each pick, which is made while idle, so each
        // default in the row has to be written by the pick itself to match.
        setSlotValues (p, "midband_fx3knob", "midband_fx3button", 0.77f);
        pickInMenu (panel, r.type);

        EXPECT_EQ (midSlot3Values (p), std::vector<float> (r.defaults, r.defaults + 9));
        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ (panel.knobs[k]->getName(), r.captions[k]);
            EXPECT_EQ (panel.knobs[k]->getDoubleClickReturnValue(), (double) r.defaults[k]);
        }
    }
}

TEST (EffectSlotPanel, ATypeBetweenTwoEntriesShowsWhatTheEnginePlays)
{
    Processor p;
    BandSlot slot (p, 1, 2);
    auto& panel = slot.panel;

    // Host automation can leave a type between two entries; the engine plays its whole part.
    struct Case { float value; int shown; };
    // The shown type is the plain value truncated: 3.6 shows 3, 0.7 shows 0, 21.99 shows 21, 23.5
    // shows 23 and 27.9 shows 27; whole values show themselves.
    for (const auto& c : { Case { 3.6f, 3 }, Case { 0.7f, 0 }, Case { 4.0f, 4 }, Case { 21.99f, 21 }, Case { 23.5f, 23 },
                           Case { 24.4f, 24 }, Case { 27.9f, 27 }, Case { 28.0f, 28 }, Case { 1.2f, 1 } })
    {
        SCOPED_TRACE (c.value);
        setPlain (p, "midband_fxslot3", c.value);
        // The panel follows the parameter after the message loop has run.
        velktest::pumpMessages (20);

        // The engine's slot plays the same truncated type the menu shows, so menu and sound agree.
        EXPECT_EQ (p.engine->getBand (1).getSlot (2).getCurrentType(), c.shown);
        EXPECT_EQ (panel.menus[0]->getSelectedId(), c.shown + 1);
        EXPECT_EQ (panel.effectType, c.shown);

        // knobs, captions and colours follow the shown entry
        const bool empty = c.shown == 0 || c.shown > 23;
        // None shows "---", a separator an empty caption, and an effect the first caption of its
        // table row.
        EXPECT_EQ (panel.knobs[0]->getName(), empty ? juce::String (c.shown == 0 ? "---" : "")
                                                    : juce::String (velkslots::knobCaptions[c.shown][0]));
        EXPECT_EQ (colourOf (*panel.menus[0], juce::ComboBox::backgroundColourId),
                   empty ? 0xff757575u : velkslots::effectColours[c.shown]);
    }

    // Every entry the menu writes reads back as itself, in the engine and in the menu.
    for (int type = 0; type < 29; ++type)
    {
        pickInMenu (panel, type);
        // A type written by a menu pick maps back through effectTypeFromValue to the same type,
        // for all 29 items.
        EXPECT_EQ (velk::effectTypeFromValue (plain (p, "midband_fxslot3")), type);
        EXPECT_EQ (panel.menus[0]->getSelectedId(), type + 1);
    }
}

TEST (EffectSlotPanel, PaintsStripBadgeAndEmptySlotHint)
{
    looktest::ScopedDefaultLook fonts; // the embedded fonts, as under the editor's main look
    Processor p;
    // Busy, so the picks below write no defaults and the pixels depend only on the type.
    p.busyValue = true;
    // 200 high, so the empty-slot hint has room below the knob row.
    BandSlot slot (p, 0, 2, 271, 200);
    auto& panel = slot.panel;

    // 200 high: strip 48, badge 31 from (4, 9)
    struct Case { int type; juce::uint32 body, strip, badge, badgeText; bool hint; };
    // Type 25 is a separator: its badge takes the body colour and its text the dark 0xff040404,
    // and it shows the hint like None.
    const Case cases[] = {
        { 0,  0xff323232, 0xff212121, 0xff787878, 0xff121212, true },
        { 25, 0xff323232, 0xff212121, 0xff323232, 0xff040404, true },
        { 1,  0xff72c076, 0xff4c804e, 0xff72c076, 0xff040404, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        pickInMenu (panel, c.type);
        const auto image = velktest::render (panel);
        velktest::saveScreenshot (image, "band-slot-type" + juce::String (c.type));

        // The strip covers rows up to y 47 and the body starts at y 48.
        EXPECT_EQ (argb (image, 20, 47), c.strip);
        EXPECT_EQ (argb (image, 20, 48), c.body);
        EXPECT_EQ (argb (image, 5, 10), c.badge);
        EXPECT_EQ (argb (image, 4, 9), 0xff121212u);   // badge outline (its right part lies under the on/off button)
        // With the badge 31 high from y 9, its outline runs from y 9 to y 39; (3, 40) lies outside
        // it and shows the strip.
        EXPECT_EQ (argb (image, 4, 39), 0xff121212u);
        EXPECT_EQ (argb (image, 3, 40), c.strip);      // just outside it
        EXPECT_TRUE (velktest::containsColour (image, { 6, 11, 27, 27 }, c.badgeText));
        // 0xff040404 is found in the badge area only in the cases whose badge text has that
        // colour, so None's text is not that dark.
        EXPECT_EQ (velktest::containsColour (image, { 6, 11, 27, 27 }, 0xff040404), c.badgeText == 0xff040404);

        // dashed frame with "Select an effect" between y 84 and 156, x 43 to 228
        EXPECT_EQ (velktest::containsColour (image, { 43, 84, 186, 73 }, 0xff5d5d5d), c.hint);
    }
}

TEST (EffectSlotPanel, ArrowsStepThroughTheEffects)
{
    // The arrows wrap: left from None goes to M-Tap (23) and right from 23 to None. From separator
    // 24, right goes to Delay (1) and left to 23; from separator 25, left goes to 24.
    struct Case { int from; const char* arrow; int to; };
    const Case cases[] = {
        { 0, "left", 23 }, { 0, "right", 1 }, { 23, "right", 0 }, { 24, "right", 1 }, { 24, "left", 23 }, { 25, "left", 24 },
    };

    Processor p;
    // Band 2, slot index 4 is the "highband_fx5" parameters.
    BandSlot slot (p, 2, 4);
    auto& panel = slot.panel;

    for (auto& c : cases)
    {
        p.busyValue = true;
        // The starting type is written while busy, and busy is cleared before the click, so the
        // arrow step counts as an idle pick.
        setPlain (p, "highband_fxslot5", (float) c.from);
        p.busyValue = false;
        // 0.77 in every slot value before each click, so the check below shows that the step
        // replaced knob 1 with the new effect's default.
        setSlotValues (p, "highband_fx5knob", "highband_fx5button", 0.77f);

        (juce::String (c.arrow) == "left" ? panel.leftArrow : panel.rightArrow).triggerClick();
        // The click's type change arrives asynchronously, so the test waits for the panel to show
        // the target type.
        velktest::pumpUntil ([&] { return panel.effectType == c.to; });

        EXPECT_EQ (plain (p, "highband_fxslot5"), (float) c.to) << c.from << " " << c.arrow;
        EXPECT_EQ (panel.effectType, c.to);
        // stepping is the user's choice: the new effect's defaults (none of them 0.77)
        EXPECT_NE (plain (p, "highband_fx5knob1"), 0.77f) << c.from << " " << c.arrow;
    }
}

// The new effect's defaults are written only when the user picks it; a type arriving with
// other values keeps them, and so does any pick while the core is busy.
TEST (EffectSlotPanel, DefaultsOnlyForTheUsersChoice)
{
    Processor p;
    BandSlot slot (p, 1, 2);
    auto& panel = slot.panel;
    // Chorus's defaults, in slotValues order: knobs 0.3, 0.5, 0, 0, 0.5 and button 1 on.
    const std::vector<float> chorus { 0.3f, 0.5f, 0, 0, 0.5f, 1, 0, 0, 0 };
    // What setSlotValues (…, 0.77f) leaves: five knobs at 0.77 and four buttons on.
    auto keptValues = [] { auto v = std::vector<float> (5, 0.77f); v.insert (v.end(), 4, 1.0f); return v; }();

    // picked in the menu while idle: Chorus's defaults; while busy (preset load, paste): kept
    pickInMenu (panel, 5);
    EXPECT_EQ (midSlot3Values (p), chorus);
    pickInMenu (panel, 0);
    setSlotValues (p, "midband_fx3knob", "midband_fx3button", 0.77f);
    p.busyValue = true;
    pickInMenu (panel, 5);
    EXPECT_EQ (midSlot3Values (p), keptValues);
    p.busyValue = false;

    // host automation of the type, from another thread
    std::thread ([&] { setPlain (p, "midband_fxslot3", 1.0f); }).join();
    velktest::pumpUntil ([&] { return panel.effectType == 1; });
    EXPECT_EQ (panel.effectType, 1);
    EXPECT_EQ (midSlot3Values (p), keptValues);

    // the core's own writes (state read, snapshot, slot menu) arrive the same way
    p.setParameterByIndex (p.parameterIds.indexOf ("midband_fxslot3"), 18.0f / 28.0f);
    EXPECT_EQ (panel.effectType, 18);
    EXPECT_EQ (midSlot3Values (p), keptValues);
}

TEST (EffectSlotPanel, SnapshotSwitchKeepsTheSnapshotsKnobs)
{
    Processor p;
    BandSlot slot (p, 1, 2);
    auto& panel = slot.panel;

    setPlain (p, "midband_fxslot3", 1.0f); // Delay in A
    setPlain (p, "midband_fx3knob1", 0.7f);
    auto b = p.snapshotTree.getChildWithName ("snap_b");
    // Snapshot B's type is stored normalised, 5 / 28 for Chorus, with the same knob 1 value as A.
    b.setProperty ("midband_fxslot3", 5.0 / 28.0, nullptr); // Chorus in B
    b.setProperty ("midband_fx3knob1", 0.7, nullptr);

    p.selectSnapshot (1);
    velktest::pumpMessages (20);
    EXPECT_EQ (panel.effectType, 5);
    // Chorus's default knob 1 is 0.3, so 0.7 shows that switching snapshots wrote no defaults.
    EXPECT_FLOAT_EQ (plain (p, "midband_fx3knob1"), 0.7f);

    p.selectSnapshot (0);
    velktest::pumpMessages (20);
    EXPECT_EQ (panel.effectType, 1);
    // Switching back to Delay in A also keeps 0.7 rather than Delay's default 0.5.
    EXPECT_FLOAT_EQ (plain (p, "midband_fx3knob1"), 0.7f);
}

TEST (EffectSlotPanel, UndoingAnEffectChoiceRestoresTypeAndKnobs)
{
    Processor p;
    BandSlot slot (p, 1, 2);
    auto& panel = slot.panel;

    const int knobRow = p.parameterIds.indexOf ("midband_fx3knob1");
    p.setParameterByIndex (knobRow, 0.77f);
    // The knob write is closed into its own transaction, so the pick below forms a separate undo
    // step.
    p.undoManager->beginNewTransaction();

    pickInMenu (panel, 5);
    // Chorus's defaults are written by the idle pick: knob 1 at 0.3 and button 1 on.
    EXPECT_FLOAT_EQ (plain (p, "midband_fx3knob1"), 0.3f);
    EXPECT_EQ (plain (p, "midband_fx3button1"), 1.0f);
    // the parameter state writes its tree, and the undo step closes
    ASSERT_TRUE (velktest::pumpUntil ([&]
    {
        for (auto* id : { "midband_fxslot3", "midband_fx3knob1", "midband_fx3button1" })
            if ((float) p.parameterState->state.getChildWithProperty ("id", id).getProperty ("value") != plain (p, id))
                return false;
        // The wait also needs the undo transaction timer to have stopped; while it runs, the
        // pick's step may not yet be closed and undo could take back less.
        return ! p.isTimerRunning (Processor::timerBeginUndoTransaction);
    }));

    // One undo takes back the whole pick: type 0, knob 1 back to 0.77 and button 1 off.
    ASSERT_TRUE (p.undoManager->undo());
    velktest::pumpMessages (20);
    EXPECT_EQ (plain (p, "midband_fxslot3"), 0.0f);
    EXPECT_EQ (panel.effectType, 0);
    EXPECT_FLOAT_EQ (plain (p, "midband_fx3knob1"), 0.77f);
    EXPECT_EQ (plain (p, "midband_fx3button1"), 0.0f);
}

// The list opened and driven by keys, as a user does.
TEST (EffectSlotPanel, PickInTheOpenListAppliesDefaults)
{
    Processor p;
    BandSlot slot (p, 0, 0);
    auto& panel = slot.panel;
    // The popup list opens only for a panel on the desktop and visible.
    panel.addToDesktop (0);
    panel.setVisible (true);
    setSlotValues (p, "lowband_fx1knob", "lowband_fx1button", 0.77f);

    panel.menus[0]->showPopup();
    juce::Component* list = nullptr;
    // The popup shows up as its own desktop component named "menu"; the loop runs from the last
    // component down and keeps the visible one it finds.
    velktest::pumpUntil ([&]
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                list = c;
        return list != nullptr;
    });
    ASSERT_NE (list, nullptr);
    list->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    list->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // Return picks the highlighted item, which goes through the same asynchronous path as a mouse
    // pick.
    list->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (velktest::pumpUntil ([&] { return panel.effectType != 0; }));

    // down twice lands on Delay or EnvDelay, depending on whether the list opens on the current entry
    const int type = panel.effectType;
    ASSERT_TRUE (type == 1 || type == 2) << type;
    EXPECT_EQ (plain (p, "lowband_fxslot1"), (float) type);
    EXPECT_EQ (plain (p, "lowband_fx1knob1"), 0.5f);
    // Delay's knob 3 default is 0 and EnvDelay's is 0.5, which tells which entry the keys reached;
    // knob 1 and button 1 match for both.
    EXPECT_EQ (plain (p, "lowband_fx1knob3"), type == 1 ? 0.0f : 0.5f);
    EXPECT_EQ (plain (p, "lowband_fx1button1"), 0.0f);
    panel.removeFromDesktop();
}

TEST (EffectSlotPanel, SyncButtonSwitchesKnob1ToNoteValues)
{
    Processor p;
    // Slot index 1 of band 0 is "lowband_fx2"; Delay with Sync on is set before the panel exists.
    setPlain (p, "lowband_fxslot2", 1.0f);
    setPlain (p, "lowband_fx2button1", 1.0f);

    // already on when the editor opens
    BandSlot slot (p, 0, 1);
    auto& knob1 = *slot.panel.knobs[0];
    EXPECT_TRUE (knob1.tempoSynced);
    // At 0.5 the synced knob reads as a note value.
    EXPECT_EQ (knob1.getTextFromValue (0.5), "1/8");

    // Function button 1 (buttons[3]) is Sync for the delays; the click turns the parameter off and
    // knob 1 reads in milliseconds again.
    slot.panel.buttons[3]->triggerClick(); // the user
    velktest::pumpMessages (20);
    EXPECT_EQ (plain (p, "lowband_fx2button1"), 0.0f);
    EXPECT_EQ (knob1.getTextFromValue (0.5), "173 ms");

    setPlain (p, "lowband_fx2button1", 1.0f); // automation, undo, snapshots
    // A parameter write also switches the text back, without a click and without pumping messages.
    EXPECT_EQ (knob1.getTextFromValue (0.5), "1/8");
}

// ---------------------------------------------------------------------------------------------

TEST (EffectKnobText, TextsPerEffectAndKnob)
{
    // knob is 1-based as in the captions, and synced sets tempoSynced before the text is asked
    // for.
    struct Case { int type; int knob; double x; bool synced; const char* text; };
    const Case cases[] = {
        { 1, 1, 0.5, false, "173 ms" },       { 1, 1, 0.5, true, "1/8" },           { 1, 1, 1.0, false, "1000 ms" },
        { 1, 1, 1.0, true, "1/2" },           { 1, 1, 0.0, true, "1/32" },          { 22, 1, 0.95, true, "1/2" },
        { 23, 1, 0.5, true, "1/8" },          { 5, 1, 0.5, true, "0.335 Hz" },      // sync is for the delays only
        { 3, 4, 0.0, false, "300 Hz" },       { 3, 4, 0.5, false, "1224.74 Hz" },   { 3, 4, 1.0, false, "5000 Hz" },
        { 4, 1, 0.0, false, "1 ms" },         { 4, 1, 0.5, false, "22.38 ms" },     { 4, 1, 1.0, false, "500 ms" },
        { 5, 4, 0.25, false, "+3.00 dB" },    { 5, 4, 1.0, false, "+12.00 dB" },    { 5, 5, 0.25, false, "75 : 25" },
        { 5, 5, 0.0, false, "100 : 0" },      { 5, 5, 1.0, false, "0 : 100" },      { 1, 4, 0.0, false, "Left 100" },
        { 1, 4, 0.25, false, "Left 50" },     { 1, 4, 0.5, false, "Center" },       { 1, 4, 0.75, false, "Right 50" },
        { 1, 4, 1.0, false, "Right 100" },    { 1, 2, 0.333, false, "33 %" },       { 1, 5, 0.5, false, "50" },
        { 18, 1, 0.25, false, "-43.5 dB" },   { 18, 1, 0.0, false, "-60 dB" },      { 18, 1, 1.0, false, "6 dB" },
        { 18, 2, 0.25, false, "1 : 3.16" },   { 18, 2, 0.5, false, "1 : 10" },      { 18, 2, 1.0, false, "1 : 100" },
        { 12, 3, 0.0, false, "i i i" },       { 12, 3, 0.5, false, "a a a" },       { 12, 3, 0.999, false, "o o o" },
        { 12, 3, 1.0, false, "u u u" },       { 23, 2, 0.0, false, "o x x x" },     { 23, 2, 0.25, false, "x x x o" },
        { 23, 2, 0.5, false, "x x o o" },     { 23, 2, 1.0, false, "o o o o" },     { 20, 3, 1.0, false, "1500 ms" },
        { 8, 3, 0.0, false, "3 ms" },         { 15, 1, 0.5, false, "-5.2 dB" },     { 15, 1, 0.0, false, "-20 dB" },
        { 15, 1, 1.0, false, "0 dB" },        { 10, 2, 0.25, false, "32.5 %" },     { 6, 1, 1.0, false, "10 Hz" },
        { 11, 1, 1.0, false, "1000 Hz" },     { 13, 1, 1.0, false, "200 Hz" },
        // no text: None, separators, knob 5 of the four-knob effects
        { 0, 1, 0.5, false, "" },             { 26, 3, 0.5, false, "" },            { 4, 5, 0.5, false, "" },
        { 11, 5, 0.5, false, "" },            { 14, 5, 0.5, false, "" },            { 19, 5, 0.5, false, "" },
        { 21, 5, 0.5, false, "" },
    };

    // One knob serves every case: effectType, knobIndex and tempoSynced alone decide the text.
    VelkVORNIX_FxKnobValuePopupDisp knob ("Band Knobs");

    for (auto& c : cases)
    {
        knob.effectType = c.type;
        // knobIndex is zero-based, so knob 1 is index 0.
        knob.knobIndex = c.knob - 1;
        knob.tempoSynced = c.synced;
        EXPECT_EQ (knob.getTextFromValue (c.x), c.text) << "type " << c.type << " knob " << c.knob << " x " << c.x;
    }
}

TEST (EffectKnobText, NoteValuesCoverTwelfthsOfTheKnob)
{
    // 13 note values, longest first; each of the first 12 covers one twelfth of the knob's range.
    const char* notes[] = { "1/2", "1/4T", "4/3", "1/4", "1/8T", "2/3", "1/8", "1/16T", "1/3", "1/16", "1/32T", "1/6", "1/32" };

    // note k covers ((12 - k)/12, (13 - k)/12]; the shortest only x = 0
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ (VelkVORNIX_FxKnobValuePopupDisp::formatTempoNote ((12.5 - k) / 12.0), notes[k - 1]) << k;
    EXPECT_EQ (VelkVORNIX_FxKnobValuePopupDisp::formatTempoNote (0.0), notes[12]);
    // 0.01 already lies in the lowest twelfth and reads "1/6"; only 0 itself reads "1/32".
    EXPECT_EQ (VelkVORNIX_FxKnobValuePopupDisp::formatTempoNote (0.01), notes[11]);
}

// ---------------------------------------------------------------------------------------------

TEST (MasterFxSlot, ControlsAreBoundToTheMasterParameters)
{
    Processor p;
    // The master frame takes the busy value directly; it builds its slotPanel itself.
    VelkVORNIX_MasterFxPanel frame (*p.parameterState, p.busyValue);
    auto& slot = *frame.slotPanel;

    EXPECT_EQ (slot.getComponentID(), "master_fxslot");
    // The master slot has two buttons: on/off and, with id "sync", the button bound to
    // "masterfx_button1".
    ASSERT_EQ (slot.buttons.size(), 2);
    EXPECT_EQ (slot.buttons[1]->getComponentID(), "sync");
    EXPECT_EQ (slot.menus[0]->getNumItems(), 29);

    for (int k = 1; k <= 5; ++k)
    {
        setPlain (p, "masterfx_knob" + juce::String (k), 0.1f * (float) k);
        EXPECT_FLOAT_EQ ((float) slot.knobs[k - 1]->getValue(), 0.1f * (float) k);
    }

    // Unlike a band slot, function button 1 here is buttons[1], not buttons[3].
    juce::TextButton* toggles[] = { slot.buttons[0], slot.buttons[1], slot.funcButton2.get(), slot.funcButton3.get(), slot.funcButton4.get() };
    const char* ids[] = { "masterfx_onoff", "masterfx_button1", "masterfx_button2", "masterfx_button3", "masterfx_button4" };
    for (int i = 0; i < 5; ++i)
    {
        const bool before = toggles[i]->getToggleState();
        setPlain (p, ids[i], before ? 0.0f : 1.0f);
        EXPECT_NE (toggles[i]->getToggleState(), before) << ids[i];
    }

    // The master type written as plain 21 (HPLP) is followed at once, with no message pumping.
    setPlain (p, "masterfx_type", 21.0f);
    EXPECT_EQ (slot.effectType, 21);
}

TEST (MasterFxSlot, EffectChoiceDefaultsAndInitialize)
{
    Processor p;
    VelkVORNIX_MasterFxPanel frame (*p.parameterState, p.busyValue);
    frame.setBounds (0, 0, 254, 157);
    auto& slot = *frame.slotPanel;

    // HPLP picked while idle: its defaults, Vol at 1
    setSlotValues (p, "masterfx_knob", "masterfx_button", 0.77f);
    pickInMenu (slot, 21);
    // HPLP's defaults have only Vol (knob 4) at 1; every other knob and every button is 0.
    EXPECT_EQ (masterValues (p), (std::vector<float> { 0, 0, 0, 1, 0, 0, 0, 0, 0 }));

    // Chorus while a preset loads keeps the loaded states; picked while idle, "Width" goes on
    setSlotValues (p, "masterfx_knob", "masterfx_button", 0.0f);
    p.busyValue = true;
    // A busy pick keeps the loaded button 1 off, where Chorus's default would turn it on.
    pickInMenu (slot, 5);
    EXPECT_EQ (plain (p, "masterfx_button1"), 0.0f);
    p.busyValue = false;
    // Going through None first makes the second Chorus pick an actual change, which writes
    // defaults while idle.
    pickInMenu (slot, 0);
    pickInMenu (slot, 5);
    EXPECT_EQ (plain (p, "masterfx_button1"), 1.0f);

    // arrows: from None "<" is M-Tap and ">" Delay
    pickInMenu (slot, 0);
    slot.leftArrow.triggerClick();
    EXPECT_TRUE (velktest::pumpUntil ([&] { return slot.effectType == 23; }));
    pickInMenu (slot, 0);
    slot.rightArrow.triggerClick();
    EXPECT_TRUE (velktest::pumpUntil ([&] { return slot.effectType == 1; }));

    // the slot menu's "Initialize" ("master_fxslot_1"): the current effect's defaults
    setSlotValues (p, "masterfx_knob", "masterfx_button", 0.77f);
    // With "0" knob 1 keeps 0.77; with "1" the current effect, Delay since the right arrow, gets
    // its defaults.
    frame.resetSlotToDefaults ("fxslot", "0");
    EXPECT_FLOAT_EQ (plain (p, "masterfx_knob1"), 0.77f);
    frame.resetSlotToDefaults ("fxslot", "1");
    // Delay's defaults: knobs 0.5, 0.5, 0, 0.5, 0.5 and every button off.
    EXPECT_EQ (masterValues (p), (std::vector<float> { 0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0, 0, 0 }));

    // a separator: hint, menu 0xff757575, and the on/off button's on colour grey (a band slot's
    // would be the table colour)
    pickInMenu (slot, 27);
    EXPECT_EQ (colourOf (*slot.buttons[0], juce::TextButton::buttonOnColourId), 0xff797979u);
    EXPECT_EQ (colourOf (*slot.menus[0], juce::ComboBox::backgroundColourId), 0xff757575u);
    const auto image = velktest::render (slot);
    velktest::saveScreenshot (image, "master-slot-separator");
    EXPECT_TRUE (velktest::containsColour (image, image.getBounds(), 0xff5d5d5d));

    Processor q;
    BandSlot band (q, 0, 0);
    pickInMenu (band.panel, 27);
    // The same separator in a band slot gives the on/off button the table colour 0xff323232.
    EXPECT_EQ (colourOf (*band.panel.buttons[0], juce::TextButton::buttonOnColourId), 0xff323232u);
}

TEST (MasterFxSlot, FrameLayoutAndPixels)
{
    looktest::ScopedDefaultLook fonts;
    Processor p;
    VelkVORNIX_MasterFxPanel frame (*p.parameterState, p.busyValue);

    // 100 high: caption strip 19, bottom strip from 85, slot from y 22, 60 high
    frame.setBounds (0, 0, 254, 100);
    // At 100 high the slot is 60 high from y 22, between the 19-pixel caption strip and the bottom
    // strip from y 85.
    EXPECT_EQ (frame.slotPanel->getBounds(), juce::Rectangle<int> (5, 22, 244, 60));
    auto image = velktest::render (frame);
    // Each pair of pixels checks one strip edge: dark caption strip ending at y 18, white from 19,
    // white to 84, dark bottom strip from 85.
    EXPECT_EQ (argb (image, 200, 18), 0xff1d1d1du);
    EXPECT_EQ (argb (image, 200, 19), 0xffffffffu);
    EXPECT_EQ (argb (image, 200, 84), 0xffffffffu);
    EXPECT_EQ (argb (image, 200, 85), 0xff1d1d1du);

    // as placed in the editor at its default size (254 x 157)
    frame.setBounds (0, 0, 254, 157);
    // At the editor's default 254 x 157 the slot is placed 5 in from the left, 35 down and 93
    // high.
    EXPECT_EQ (frame.slotPanel->getBounds(), juce::Rectangle<int> (5, 35, 244, 93));
    image = velktest::render (frame);
    velktest::saveScreenshot (image, "master-fx-frame");
    EXPECT_EQ (argb (image, 8, 55), 0xff212121u);   // slot strip
    EXPECT_EQ (argb (image, 8, 95), 0xff323232u);   // slot body
    EXPECT_EQ (argb (image, 200, 10), 0xff1d1d1du); // caption strip
    EXPECT_EQ (argb (image, 3, 77), 0xffffffffu);   // white between border and slot
    EXPECT_EQ (argb (image, 1, 77), 0xff323232u);   // border
    // The caption's light text lies within the left part of the top strip only.
    EXPECT_TRUE (velktest::containsColour (image, { 3, 0, 99, 30 }, 0xffcfcfcf)); // "MASTER FX"
    EXPECT_FALSE (velktest::containsColour (image, { 110, 0, 140, 30 }, 0xffcfcfcf));

    // shared row: on/off and menu further left than in a band slot
    auto& slot = *frame.slotPanel;
    // On/off and menu sit further left and are one pixel lower than in a band slot.
    EXPECT_EQ (slot.buttons[0]->getBounds(), juce::Rectangle<int> (9, 4, 29, 14));
    EXPECT_EQ (slot.menus[0]->getBounds(), juce::Rectangle<int> (49, 4, 85, 14));
}

// Master knobs show their value when the pointer rests on them; band knobs only while dragged.
TEST (MasterFxSlot, KnobValueShowsOnHover)
{
    Processor p;
    // Both slots are set to Delay, so the knobs that are hovered are visible and have a value text
    // to show.
    setPlain (p, "masterfx_type", 1.0f);
    setPlain (p, "lowband_fxslot1", 1.0f);

    // The display's pointer is shared with the other tests of a parallel run: use a corner of
    // the screen that nothing else opens in (measured from the display's bottom right, so that
    // it is on screen whatever the display's size), and put the pointer back afterwards.
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    const auto pointerBefore = mouse.getScreenPosition();
    // 420 x 280 back from the display's usable bottom right leaves room for the 300 x 200 window
    // and keeps it on screen on any display size.
    const auto corner = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getBottomRight()
                      - juce::Point<int> (420, 280);

    // waitMs: how long a popup may take to show (generous where one must show)
    auto hover = [&] (juce::Component& window, VelkVORNIX_FxKnobValuePopupDisp& knob, int waitMs)
    {
        window.setBounds (corner.x, corner.y, 300, 200);
        window.addToDesktop (0);
        window.setVisible (true);
        velktest::pumpMessages (100);

        auto* peer = window.getPeer();
        // Without a peer no events can be sent, and the hover counts as not shown.
        if (peer == nullptr)
            return false;

        // the pointer comes to rest on the knob: put there on the display, and reported to the
        // window as the window system does
        mouse.setScreenPosition (knob.getScreenBounds().getCentre().toFloat());
        const auto centre = window.getLocalPoint (&knob, knob.getLocalBounds().getCentre()).toFloat();
        // Three moves from 6 pixels left end on the centre, so the knob receives a move onto it
        // and the pointer then rests there.
        for (float dx : { -6.0f, -3.0f, 0.0f })
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, centre + juce::Point<float> (dx, 0.0f),
                                    juce::ModifierKeys(), juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            velktest::pumpMessages (20);
        }

        // The window is taken off the desktop whatever the result, so the next hover starts clean.
        const bool shown = velktest::pumpUntil ([&] { return knob.getCurrentPopupDisplay() != nullptr; }, waitMs);
        window.removeFromDesktop();
        return shown;
    };

    VelkVORNIX_MasterFxPanel frame (*p.parameterState, p.busyValue);
    // Generous wait, since the master knob's popup must appear.
    EXPECT_TRUE (hover (frame, *frame.slotPanel->knobs[0], 10000));

    BandSlot band (p, 0, 0);
    // The band knob must show nothing on hover alone; 600 ms keeps this negative wait short.
    EXPECT_FALSE (hover (band.panel, *band.panel.knobs[0], 600));

    // The shared pointer goes back where it was, for the other tests of a parallel run.
    mouse.setScreenPosition (pointerBefore);
}

// ---------------------------------------------------------------------------------------------

// The master slot in the opened editor at its default size.
TEST (MasterFxSlotEditor, PlacedInTheEditorWindow)
{
    velktest::ScopedTempHome home;
    Processor p;
    std::unique_ptr<VelkvornixAudioProcessorEditor> editor (dynamic_cast<VelkvornixAudioProcessorEditor*> (p.createEditor()));
    ASSERT_NE (editor, nullptr);
    // The editor opens at its default 943 x 589, the size that the pixel positions below assume.
    ASSERT_EQ (editor->getWidth(), 943);
    ASSERT_EQ (editor->getHeight(), 589);

    auto& frame = *editor->mainPanel->masterFxPanel;
    EXPECT_EQ (frame.slotPanel->getComponentID(), "master_fxslot");

    auto image = velktest::render (*editor);
    velktest::saveScreenshot (image, "editor-master-fx-none");
    // The empty master slot's strip and body at their places in the whole editor, as in the frame
    // test.
    EXPECT_EQ (argb (image, 682, 278), 0xff212121u); // slot strip
    EXPECT_EQ (argb (image, 682, 318), 0xff323232u); // slot body
    EXPECT_EQ (argb (image, 874, 233), 0xff1d1d1du); // caption strip
    EXPECT_EQ (argb (image, 677, 300), 0xffffffffu); // white inside the frame's border

    // with an effect chosen: its colour, knobs with their captions and the function button
    auto& slot = *frame.slotPanel;
    // PingPong's colour, 0xff808000, fills the body, its darker 0xff555500 the strip; knob 4 is
    // "BP" and function button 4 shows.
    pickInMenu (slot, 3);
    image = velktest::render (*editor);
    velktest::saveScreenshot (image, "editor-master-fx-pingpong");
    EXPECT_EQ (argb (image, 682, 318), 0xff808000u);
    EXPECT_EQ (argb (image, 682, 278), 0xff555500u);
    EXPECT_TRUE (slot.funcButton4->isVisible());
    EXPECT_EQ (slot.knobs[3]->getName(), "BP");
}

// The slot menu on the master slot, through the editor: "Initialize" and an effect chosen there
// set the effect's defaults; the notice is left empty.
TEST (MasterFxSlotEditor, SlotMenuInitializeAndEffectChoice)
{
    velktest::ScopedTempHome home;
    Processor p;
    std::unique_ptr<VelkvornixAudioProcessorEditor> editor (dynamic_cast<VelkvornixAudioProcessorEditor*> (p.createEditor()));
    ASSERT_NE (editor, nullptr);

    // Chorus set as a parameter write, then every slot value is set to 0.77: an arriving type
    // keeps other values, so Initialize must write the defaults itself.
    setPlain (p, "masterfx_type", 5.0f); // Chorus, arriving with other values
    setSlotValues (p, "masterfx_knob", "masterfx_button", 0.77f);

    p.performContextMenuItem ("master_fxslot", VelkvornixAudioProcessor::slotMenuInitialize);
    // The notice becoming empty marks the menu action as handled; the defaults are then checked.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return p.slotNotice.toString().isEmpty(); }));
    EXPECT_EQ (masterValues (p), (std::vector<float> { 0.3f, 0.5f, 0, 0, 0.5f, 1, 0, 0, 0 }));

    setSlotValues (p, "masterfx_knob", "masterfx_button", 0.77f);
    // slotMenuFirstEffect + type picks that effect, here 21 (HPLP); it writes the type and HPLP's
    // defaults.
    p.performContextMenuItem ("master_fxslot", VelkvornixAudioProcessor::slotMenuFirstEffect + 21); // HPLP
    EXPECT_TRUE (velktest::pumpUntil ([&] { return p.slotNotice.toString().isEmpty(); }));
    EXPECT_EQ (plain (p, "masterfx_type"), 21.0f);
    EXPECT_EQ (masterValues (p), (std::vector<float> { 0, 0, 0, 1, 0, 0, 0, 0, 0 }));
}
