/*
 * Provides the shared editor for one effect slot, either master or band. Its Setup gives the
 * parameter ids. The constructor fills the colour, default and caption tables, then creates the
 * controls and their attachments. Their order in buttons is fixed: on/off first, then Up and Down
 * when present, then function button 1. When the selected effect changes, handleEffectChange reads
 * the type, then recolours, re-lays out and, for a user's own choice, applies the effect's
 * defaults. layoutForEffect places knobs and function buttons for a type, and paintSlotBackground
 * and layoutSharedRow serve the panels' paint and resized.
 */
#include "editor/slots/VelkVORNIX_EffectSlotEditor.h"

namespace
{
    using juce::roundToInt;

    // Shared colours: the greyed On colour for None, the empty menu colour, the empty arrow colour
    // and the dark colour of off buttons and outlines.
    constexpr juce::uint32 greyedOnColour = 0xff797979;
    constexpr juce::uint32 emptyMenuColour = 0xff757575;
    constexpr juce::uint32 emptyArrowColour = 0xff808080;
    constexpr juce::uint32 darkControlColour = 0xff121212;

    // Function buttons placed under knob 2 rather than knob 1.
    bool functionButton1UnderKnob2 (int type)
    {
        // Checked against the shown type in layoutForEffect.
        return (type >= 5 && type <= 9) || type == 11 || type == 12 || type == 14;
    }
}

VelkVORNIX_EffectSlotEditor::VelkVORNIX_EffectSlotEditor (juce::AudioProcessorValueTreeState& state, const Setup& setup)
    : withUpDownButtons (setup.withUpDownButtons),
      onOffGreyForEveryEmptyType (setup.onOffGreyForEveryEmptyType)
{
    if (withUpDownButtons)
        upDownLook = std::make_unique<VelkCLAF_UpDownButton>();

    // The tables are filled before any knob exists, because addKnob reads EffectColourTable.
    for (int row = 0; row < velkslots::numMenuItems; ++row)
    {
        EffectColourTable[(size_t) row] = juce::Colour (velkslots::effectColours[row]);

        for (size_t v = 0; v < EffectDefaultsTable[(size_t) row].size(); ++v)
            EffectDefaultsTable[(size_t) row][v] = velkslots::effectDefaults[row][v];
    }

    buildKnobCaptionTable();

    for (int k = 1; k <= velkslots::numKnobs; ++k)
        addKnob (state, k, setup);

    // buttons[0] is always the on/off button; it gets no listener here.
    auto* onOff = buttons.add (new juce::TextButton ("On/Off Button"));
    onOff->setButtonText ("On/Off Button");
    addButton (*onOff, state, setup.onOffId, onOffLook, greyedOnColour, 0xff101010, 0xffaaaaaa);

    auto* menu = menus.add (new juce::ComboBox ("FX Select Menu"));
    menu->addListener (this);
    menu->setComponentID ("fxmenu");
    menu->setLookAndFeel (&menuLook);
    menu->setEditableText (false);
    menu->setJustificationType (juce::Justification::left);
    menu->setColour (juce::ComboBox::backgroundColourId, juce::Colour (emptyMenuColour));
    menu->setColour (juce::ComboBox::textColourId, juce::Colour (0xe6121212));
    menuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xaa000000));
    menuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0x85ffffff));
    menuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xddffffff));
    menuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xa01a8cff));

    // Item ids start at 1, because a ComboBox does not accept id 0. selectedMenuType subtracts the
    // 1 again.
    for (int item = 0; item < velkslots::numMenuItems; ++item)
        menu->addItem (velkslots::menuTexts[item], item + 1);

    addAndMakeVisible (menu);

    // Without the parameter, menuAttachments stays empty, and handleEffectChange then treats every
    // change as chosen here.
    if (auto attachment = VelkVORNIX_EffectMenuAttachment::create (state, setup.typeId, *menu))
        menuAttachments.add (attachment.release());

    if (withUpDownButtons)
    {
        // Up and Down become buttons[1] and buttons[2]. Clicking them does not toggle, and their
        // listeners are added by others.
        for (const char* direction : { "Up", "Down" })
        {
            auto* b = buttons.add (new juce::TextButton ("Up/Down Button"));
            b->setName (direction);
            b->setComponentID (direction + juce::String (setup.slotIndex));
            b->setLookAndFeel (upDownLook.get());
            b->setClickingTogglesState (false);
            b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
            b->setColour (juce::TextButton::buttonColourId, juce::Colour (emptyArrowColour));
            addAndMakeVisible (b);
        }
    }

    // Function button 1 goes in after Up and Down, which sets the index used by functionButton1.
    // Its "sync" id is what handleButtonClick matches.
    auto* function1 = buttons.add (new juce::TextButton ("FX Button1"));
    function1->setButtonText ("---");
    function1->addListener (this);
    function1->setComponentID ("sync");
    addButton (*function1, state, setup.buttonIds[0], funcButtonLook, 0xffcccccc, 0xff121212, 0xffbbbbbb);

    // Function buttons 2 to 4 are kept outside buttons, so the buttons indexes above stay fixed.
    funcButton2 = std::make_unique<juce::TextButton>();
    addButton (*funcButton2, state, setup.buttonIds[1], plusMinusLook, 0xffcccccc, 0xffdddddd, 0xff585858);
    funcButton3 = std::make_unique<juce::TextButton>();
    addButton (*funcButton3, state, setup.buttonIds[2], plusMinusLook, 0xffcccccc, 0xffdddddd, 0xff585858);
    funcButton4 = std::make_unique<juce::TextButton>();
    addButton (*funcButton4, state, setup.buttonIds[3], funcOnOffLook, 0xffcccccc, 0xff121212, 0xffbbbbbb);

    for (auto* arrow : { &leftArrow, &rightArrow })
    {
        const bool left = arrow == &leftArrow;
        arrow->setLookAndFeel (&arrowLook);
        arrow->addListener (this);
        arrow->setButtonText (left ? "<" : ">");
        arrow->setComponentID (left ? "left" : "right");
        addAndMakeVisible (arrow);
    }
}

VelkVORNIX_EffectSlotEditor::~VelkVORNIX_EffectSlotEditor()
{
    // The controls held in knobs, buttons and menus let go of their look-and-feel objects before
    // the members are destroyed.
    stopTimer();

    for (auto* knob : knobs)
        knob->setLookAndFeel (nullptr);

    for (auto* b : buttons)
        b->setLookAndFeel (nullptr);

    for (auto* menu : menus)
        menu->setLookAndFeel (nullptr);
}

void VelkVORNIX_EffectSlotEditor::addKnob (juce::AudioProcessorValueTreeState& state, int k, const Setup& setup)
{
    auto* knob = knobs.add (new VelkVORNIX_FxKnobValuePopupDisp ("Band Knobs"));
    // knobIndex is 0-based, while k and the knob names count from 1.
    knob->knobIndex = k - 1;

    knob->setLookAndFeel (&knobLook);
    // Stops at both ends, like the panels' knobs (VelkPanelKnob).
    knob->setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    // The value popup shows while dragging, on hover only when the Setup asks for it, and is
    // placed in this panel. 2000 is its hover timeout in milliseconds.
    knob->setPopupDisplayEnabled (true, setup.valuePopupOnHover, this, 2000);
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    knob->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (darkControlColour));
    // The thumb takes the colour of the effectType current at construction; applyEffectColours
    // updates it later.
    knob->setColour (juce::Slider::thumbColourId, EffectColourTable[(size_t) effectType].brighter (0.4f));
    knob->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffeeeeee));
    knob->setColour (juce::Slider::textBoxTextColourId, juce::Colour (darkControlColour));
    knob->setName ("Knob" + juce::String (k));
    setKnobVelocityMode (*knob);
    addAndMakeVisible (knob);

    const auto& id = setup.knobIds[k - 1];

    if (state.getParameter (id) != nullptr)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, id, *knob));

    // JUCE 7's attachment makes the parameter's default the double-click value; until an effect's
    // defaults are applied, a double click centres the knob.
    knob->setDoubleClickReturnValue (true, 0.5);
}

void VelkVORNIX_EffectSlotEditor::addButton (juce::TextButton& b, juce::AudioProcessorValueTreeState& state,
                                             const juce::String& parameterId, juce::LookAndFeel& look,
                                             juce::uint32 onColour, juce::uint32 textOn, juce::uint32 textOff)
{
    b.setLookAndFeel (&look);
    // Each bound button toggles on click, and a ButtonAttachment is made only when the parameter
    // exists.
    b.setClickingTogglesState (true);
    b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (onColour));
    b.setColour (juce::TextButton::buttonColourId, juce::Colour (darkControlColour));
    b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
    b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));

    if (state.getParameter (parameterId) != nullptr)
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, parameterId, b));

    addAndMakeVisible (b);
}

void VelkVORNIX_EffectSlotEditor::buildKnobCaptionTable()
{
    // Every row first gets numKnobs empty captions, so any row at or beyond numEffects keeps them
    // empty.
    for (auto& row : EffectKnobCaptionTable)
    {
        row.clear();

        for (int k = 0; k < velkslots::numKnobs; ++k)
            row.add ({});
    }

    for (int type = 0; type < velkslots::numEffects; ++type)
        for (int k = 0; k < velkslots::numKnobs; ++k)
            EffectKnobCaptionTable[(size_t) type].set (k, velkslots::knobCaptions[type][k]);
}

juce::TextButton* VelkVORNIX_EffectSlotEditor::functionButton1() const
{
    // Function button 1's index depends on whether Up and Down sit before it.
    return buttons[withUpDownButtons ? 3 : 1];
}

int VelkVORNIX_EffectSlotEditor::selectedMenuType() const
{
    auto* menu = effectMenu();
    // With no selection, the id is 0, so tableRow receives -1. Without a menu, the type is 0.
    return menu != nullptr ? velkslots::tableRow (menu->getSelectedId() - 1) : 0;
}

void VelkVORNIX_EffectSlotEditor::applyEffectColours()
{
    const int type = velkslots::tableRow (effectType);
    const bool empty = velkslots::isEmptyType (type);
    const auto colour = EffectColourTable[(size_t) type];
    const auto brighter = colour.brighter (0.4f);

    for (auto* knob : knobs)
        knob->setColour (juce::Slider::thumbColourId, brighter);

    if (auto* onOff = buttons[0])
    {
        // None always greys the on/off button. Other empty types grey it only when
        // onOffGreyForEveryEmptyType is set, as in the master slot.
        const bool grey = type == 0 || (onOffGreyForEveryEmptyType && empty);
        onOff->setColour (juce::TextButton::buttonOnColourId, grey ? juce::Colour (greyedOnColour) : colour);
    }

    for (auto* b : { functionButton1(), funcButton4.get() })
        if (b != nullptr)
            b->setColour (juce::TextButton::buttonOnColourId, type == 0 ? juce::Colour (greyedOnColour) : brighter);

    if (auto* menu = effectMenu())
        menu->setColour (juce::ComboBox::backgroundColourId, empty ? juce::Colour (emptyMenuColour) : colour);

    if (withUpDownButtons)
    {
        for (int i : { 1, 2 })
        {
            if (auto* b = buttons[i])
            {
                b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));
                b->setColour (juce::TextButton::buttonColourId, juce::Colour (empty ? emptyArrowColour : darkControlColour));
            }
        }
    }

    for (auto* arrow : { &leftArrow, &rightArrow })
    {
        arrow->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff000000));
        arrow->setColour (juce::TextButton::buttonColourId, empty ? juce::Colour (emptyArrowColour) : colour);
        arrow->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffaaaaaa));
        arrow->setColour (juce::TextButton::textColourOffId, juce::Colour (empty ? 0xff000000 : darkControlColour));
    }

    // Knob names become the type's captions.
    for (int k = 0; k < knobs.size(); ++k)
        knobs[k]->setName (EffectKnobCaptionTable[(size_t) type][k]);
}

void VelkVORNIX_EffectSlotEditor::layoutForEffect (int requestedType)
{
    // requestedType decides the knob row. The stored effectType, shown, decides captions and which
    // function buttons appear.
    const int type = velkslots::tableRow (requestedType);
    const int shown = velkslots::tableRow (effectType);
    auto* function1 = functionButton1();

    // Everything is hidden first, so a type without knobs leaves the slot bare after the early
    // return.
    for (auto* knob : knobs)
    {
        knob->effectType = type;
        knob->setVisible (false);
    }

    if (auto* onOff = buttons[0])
        onOff->setVisible (! velkslots::isEmptyType (type));

    if (function1 != nullptr)
        function1->setButtonText (velkslots::functionButton1Caption (shown));

    for (auto* b : { function1, funcButton2.get(), funcButton3.get(), funcButton4.get() })
        if (b != nullptr)
            b->setVisible (false);

    // None and the separators show no knobs.
    const bool fiveKnobs = velkslots::inMask (velkslots::fiveKnobMask, type);

    if (! fiveKnobs && ! velkslots::inMask (velkslots::fourKnobMask, type))
        return;

    const int w = getWidth();
    const int h = getHeight();
    // Knob spacing at w = 600 and h = 200: gap 3, size 113, x1 8, y 56. Knob i starts at 8 + 116i,
    // so the fifth ends at 585. Buttons are 78 × 28 at y 164.
    int gap = roundToInt (0.005f * (float) w);

    // The gap never drops below 1 px on narrow panels.
    if (gap <= 0)
        gap = 1;

    const int size = roundToInt (0.188f * (float) w);
    const int x1 = roundToInt (0.0138f * (float) w);
    const int y = roundToInt (0.28f * (float) h);
    const int bw = (int) (0.13f * (float) w);
    const int bh = (int) (0.14f * (float) h);
    const int by = (int) (0.82f * (float) h);

    auto showUnderKnob = [&] (juce::TextButton* b, int knob)
    {
        if (b == nullptr || knobs[knob - 1] == nullptr)
            return;

        const auto k = knobs[knob - 1]->getBounds();
        // A button is centred under its knob. Under knob 2 at x 124, that is 124 + 56 - 39 = 141.
        b->setBounds (k.getX() + k.getWidth() / 2 - bw / 2, by, bw, bh);
        b->setVisible (true);
    };

    for (int i = 0; i < (fiveKnobs ? 5 : 4) && i < knobs.size(); ++i)
    {
        knobs[i]->setBounds (x1 + i * (size + gap), y, size, size);
        knobs[i]->setVisible (true);
    }

    // Effects whose function button 1 stays hidden, for each knob row.
    if (! velkslots::inMask (fiveKnobs ? 0x162410 : 0x2e2010, shown))
        showUnderKnob (function1, functionButton1UnderKnob2 (shown) ? 2 : 1);

    if (fiveKnobs)
    {
        if (shown == 2 || shown == 15)
            showUnderKnob (funcButton2.get(), 2);

        if (shown == 14)
            showUnderKnob (funcButton2.get(), 3);

        if (shown == 23)
        {
            // Function button 4's text is set for each effect that shows it.
            funcButton4->setButtonText ("mtap");
            showUnderKnob (funcButton4.get(), 2);
        }

        if (shown == 3)
        {
            funcButton4->setButtonText ("pingpong");
            showUnderKnob (funcButton4.get(), 4);
        }
    }
    else
    {
        if (shown == 19)
        {
            showUnderKnob (funcButton2.get(), 1);
            showUnderKnob (funcButton3.get(), 2);
        }

        if (shown == 14)
            showUnderKnob (funcButton2.get(), 1);
    }
}

void VelkVORNIX_EffectSlotEditor::applyEffectDefaults (int requestedType)
{
    const int type = velkslots::tableRow (requestedType);
    const auto& row = EffectDefaultsTable[(size_t) type];

    // A defaults row holds numKnobs knob values followed by numFunctionButtons toggle values.
    for (int k = 0; k < knobs.size() && k < velkslots::numKnobs; ++k)
    {
        auto* knob = knobs[k];
        knob->effectType = type;
        // At once, so the parameter holds the default before anything else can move it.
        knob->setValue (row[(size_t) k], juce::sendNotificationSync);
        // A double click then returns the knob to the effect's default instead of the centre.
        knob->setDoubleClickReturnValue (true, row[(size_t) k]);
    }

    juce::TextButton* functionButtons[] = { functionButton1(), funcButton2.get(), funcButton3.get(), funcButton4.get() };

    for (int j = 0; j < velkslots::numFunctionButtons; ++j)
        if (auto* b = functionButtons[j])
            b->setToggleState (row[(size_t) (velkslots::numKnobs + j)] > 0.0f, juce::sendNotificationSync);
}

bool VelkVORNIX_EffectSlotEditor::isBusy() const
{
    // The busy value is read as text: any non-zero integer means busy, and empty or non-numeric
    // text counts as 0.
    return busyValue.toString().getIntValue() != 0;
}

void VelkVORNIX_EffectSlotEditor::bringUpToDate()
{
    effectType = selectedMenuType();

    // Knob 1's tempoSynced follows function button 1's toggle, as handleButtonClick keeps it
    // later.
    if (auto* function1 = functionButton1(); function1 != nullptr && ! knobs.isEmpty())
        knobs[0]->tempoSynced = function1->getToggleState();

    applyEffectColours();
    // resized is virtual, so the panel's own layout runs before the knob row is laid out for
    // effectType.
    resized();
    layoutForEffect (effectType);
}

int VelkVORNIX_EffectSlotEditor::topStripHeight() const
{
    const int h = getHeight();
    // At h = 200, 0.76h is 152, so the strip is 48. The jmin keeps the result non-negative.
    return h - juce::jmin (roundToInt (0.76f * (float) h), h);
}

void VelkVORNIX_EffectSlotEditor::paintSlotBackground (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const int type = velkslots::tableRow (effectType);
    const auto colour = EffectColourTable[(size_t) type];

    // The whole panel takes the type's colour, and the top strip the darker shade.
    g.fillAll (colour);

    g.setColour (colour.darker (0.5f)); // each byte times 2/3, truncated
    g.fillRect (0, 0, w, topStripHeight());

    if (! velkslots::isEmptyType (type))
        return;

    // Empty types also draw a dashed frame with "Select an effect". At w = 600 and h = 200: dx 96,
    // dy 44, inner height 112, cut 40, frame (96, 84, 408, 72), dash 7.
    const int dx = roundToInt (0.16f * (float) w);
    const int dy = roundToInt (0.22f * (float) h);
    const int innerHeight = juce::jmax (0, h - 2 * dy);
    const int cut = juce::jmin (roundToInt (0.2f * (float) h), innerHeight);
    const juce::Rectangle<int> frame (dx, dy + cut, juce::jmax (0, w - 2 * dx), innerHeight - cut);

    juce::Path outline;
    outline.addRoundedRectangle ((float) frame.getX(), (float) frame.getY(), (float) frame.getWidth(),
                                 (float) frame.getHeight(), 4.0f, 4.0f, true, true, true, true);

    // A dash of 0 would never advance along the path: keep at least one pixel on narrow panels.
    const float dash = (float) juce::jmax (1, roundToInt (0.012f * (float) w));
    const float dashes[] = { dash, dash };
    juce::Path dashed;
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);

    g.setColour (juce::Colour (0xdd5d5d5d));
    g.strokePath (dashed, juce::PathStrokeType (1.0f));

    g.setColour (juce::Colour (0xff5d5d5d));
    g.setFont (juce::Font ("Robot Bold", (float) (int) (0.58f * (float) frame.getHeight()), juce::Font::bold));
    g.drawFittedText ("Select an effect", frame, juce::Justification::centred, 1, 0.3f);
}

int VelkVORNIX_EffectSlotEditor::sharedRowTop() const
{
    // At least 1 px from the top: at h = 200 it is 9, and the row is 31 high.
    return juce::jmax (1, roundToInt (0.043f * (float) getHeight()));
}

int VelkVORNIX_EffectSlotEditor::sharedRowHeight() const
{
    return roundToInt (0.155f * (float) getHeight());
}

void VelkVORNIX_EffectSlotEditor::layoutSharedRow (float onOffX, float menuX)
{
    const float w = (float) getWidth();
    const int y = sharedRowTop();
    const int h = sharedRowHeight();

    if (auto* onOff = buttons[0])
        onOff->setBounds (roundToInt (onOffX * w), y, roundToInt (0.12f * w), h);

    // At w = 600 and menuX = 0.243: the menu spans 146 to 356, the left arrow starts at 367 and
    // the right at 408, each 33 wide.
    const int menuLeft = roundToInt (menuX * w);
    const int menuWidth = roundToInt (0.35f * w);

    if (auto* menu = effectMenu())
        menu->setBounds (menuLeft, y, menuWidth, h);

    const int arrowWidth = roundToInt (0.055f * w);
    const int leftX = menuLeft + menuWidth + juce::jmax (1, roundToInt (0.018f * w));
    leftArrow.setBounds (leftX, y, arrowWidth, h);
    rightArrow.setBounds (leftX + arrowWidth + juce::jmax (1, roundToInt (0.013f * w)), y, arrowWidth, h);
}

void VelkVORNIX_EffectSlotEditor::stepEffect (const juce::String& arrowId)
{
    auto* menu = effectMenu();

    if (menu == nullptr)
        return;

    // Nothing selected steps as from None.
    const int i = juce::jmax (0, menu->getSelectedItemIndex());
    int next = -1;

    // Left from index 0 goes to index 23, and right wraps with numEffects. From index 5, left
    // gives 4 and right gives 6.
    if (arrowId == "left")
        next = i < 1 ? i + 23 : i - 1;
    else if (arrowId == "right")
        next = (i + 1) % velkslots::numEffects;

    // The sync notification makes the menu's listeners run now. Since followingParameter is down,
    // the attachment writes the parameter and handleEffectChange applies defaults.
    if (next >= 0)
        menu->setSelectedId (menu->getItemId (next), juce::sendNotificationSync);
}

void VelkVORNIX_EffectSlotEditor::handleButtonClick (juce::Button* b)
{
    const auto id = b->getComponentID();

    if (id == "left" || id == "right")
        stepEffect (id);
    else if (id == "sync" && ! knobs.isEmpty())
        knobs[0]->tempoSynced = b->getToggleState(); // clicks and attachment changes alike
}

void VelkVORNIX_EffectSlotEditor::handleMenuChange (juce::ComboBox* c)
{
    // Only the effect menu's id leads to an effect change.
    if (c->getComponentID() == "fxmenu")
        handleEffectChange();
}

void VelkVORNIX_EffectSlotEditor::handleEffectChange()
{
    // Defaults belong to the user's own choice (the menu, its arrows, its keys). A type that
    // arrives with other values (A/B, state or preset, undo, automation, paste) keeps them.
    const bool chosenHere = menuAttachments.isEmpty() || ! menuAttachments[0]->isFollowingParameter();

    // Colours and layout follow the new type before any defaults are written.
    effectType = selectedMenuType();
    applyEffectColours();
    repaint();
    layoutForEffect (effectType);

    // No defaults are written while the busy value is non-zero, even for a choice made on the
    // menu.
    if (chosenHere && ! isBusy())
        applyEffectDefaults (effectType);
}
