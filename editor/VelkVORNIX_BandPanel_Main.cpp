/*
 * Builds one band's top strip and tells the user's clicks on its switches apart from changes the
 * parameters make. The constructor derives the band's eight parameter IDs, then creates four knobs
 * bound to the first four and the M, S, B and Limit buttons bound to the rest; only M, S and B are
 * SwitchButtons and report to buttonListener. A SwitchButton raises its userClick flag only while
 * a mouse release or a triggerClick command is being handled, and its accessibility handler sends
 * both press and toggle through triggerClick, so isUserClick reads true while such a click is
 * reported. paint and resized size everything from the panel's width and height.
 */
#include "editor/VelkVORNIX_BandPanel_Main.h"
#include "editor/VelkKnobValueText.h"
#include "editor/VelkPanelKnob.h"
#include "editor/VelkPanelLayout.h"
#include <cmath>

using VelkPanelLayout::rnd;

namespace
{
    const char* const bandPrefixes[] = { "lowband_", "midband_", "highband_" };
    const char* const bandCaptions[] = { "LOW BAND", "MID BAND", "HIGH BAND" };
    const char* const parameterSuffixes[] = { "input", "width", "pan", "output", "mute", "solo", "bypass", "limit" };

    const char* const knobNames[] = { "Input", "Width", "Pan", "Output" };
    const char* const knobSuffixes[] = { "dB", "%", "", "dB" };
    const char* const switchTexts[] = { "M", "S", "B" };
}

// Picks the text by the suffix the constructor gave the knob; any suffix other than "dB" or "%"
// falls through to the pan text. Width shows 200 times the value rounded down, so 0.5 gives 100%
// and 0.25 gives 50%.
juce::String VelkVORNIX_BandPanel_Main::CustomSliderInOut::getTextFromValue (double value)
{
    const auto suffix = getTextValueSuffix();

    if (suffix == "dB")
        return VelkKnobValueText::decibels (value);

    if (suffix == "%")
        return juce::String ((int) std::floor (200.0 * value)) + "%";

    return VelkKnobValueText::pan (value);
}

void VelkVORNIX_BandPanel_Main::SwitchButton::mouseUp (const juce::MouseEvent& e)
{
    // The setter raises userClick for the base mouseUp, where a release over the button becomes a
    // click and reaches the listeners, and restores the old value afterwards; changes made by the
    // parameter attachment never pass here, so listeners see them with the flag down.
    const juce::ScopedValueSetter<bool> clicking (userClick, true);
    juce::TextButton::mouseUp (e);
}

void VelkVORNIX_BandPanel_Main::SwitchButton::handleCommandMessage (int commandId)
{
    // triggerClick (keyboard and accessibility presses) arrives here.
    const juce::ScopedValueSetter<bool> clicking (userClick, true);
    // The base handler performs the click itself, so the flag is up while the listeners run.
    juce::TextButton::handleCommandMessage (commandId);
}

namespace
{
    // JUCE's button handler, but "toggle" clicks the button like "press" does, so both run the
    // mute and solo rules.
    class SwitchAccessibilityHandler : public juce::AccessibilityHandler
    {
    public:
        // Both the press and the toggle action call triggerClick, which posts the command that
        // handleCommandMessage picks up, so the click happens later and is marked as the user's.
        explicit SwitchAccessibilityHandler (juce::Button& b)
            : juce::AccessibilityHandler (b, juce::AccessibilityRole::button,
                                          juce::AccessibilityActions()
                                              .addAction (juce::AccessibilityActionType::press, [&b] { b.triggerClick(); })
                                              .addAction (juce::AccessibilityActionType::toggle, [&b] { b.triggerClick(); }),
                                          { std::make_unique<StateText> (b) }),
              button (b)
        {
        }

        juce::AccessibleState getCurrentState() const override
        {
            // Always reports the switch as checkable, and checked while its toggle state is on, so
            // screen readers present it as a toggle although its role is button.
            auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
            return button.getToggleState() ? state.withChecked() : state;
        }

        juce::String getTitle() const override
        {
            const auto title = juce::AccessibilityHandler::getTitle();
            // Falls back to the button's text (M, S or B) when no accessible title is set.
            return title.isEmpty() ? button.getButtonText() : title;
        }

        juce::String getHelp() const override { return button.getTooltip(); }

    private:
        struct StateText : public juce::AccessibilityTextValueInterface
        {
            explicit StateText (juce::Button& b) : button (b) {}
            // Read-only, so assistive software cannot change the state through the value, and
            // setValueAsString ignores what it is given.
            bool isReadOnly() const override { return true; }
            juce::String getCurrentValueAsString() const override { return button.getToggleState() ? "On" : "Off"; }
            void setValueAsString (const juce::String&) override {}
            juce::Button& button;
        };

        juce::Button& button;
    };
}

std::unique_ptr<juce::AccessibilityHandler> VelkVORNIX_BandPanel_Main::SwitchButton::createAccessibilityHandler()
{
    return std::make_unique<SwitchAccessibilityHandler> (*this);
}

bool VelkVORNIX_BandPanel_Main::isUserClick (const juce::Button& button)
{
    // Limit is a plain TextButton, so the cast fails and it never counts as a user click; neither
    // does any other button type.
    auto* s = dynamic_cast<const SwitchButton*> (&button);
    return s != nullptr && s->isUserClick();
}

VelkVORNIX_BandPanel_Main::VelkVORNIX_BandPanel_Main (juce::AudioProcessorValueTreeState& state,
                                                      juce::Button::Listener* buttonListener, int bandIndex)
    : band (juce::jlimit (0, 2, bandIndex))
{
    // IDs follow parameterSuffixes order, e.g. band 1 gives midband_input through midband_limit;
    // indices 0 to 3 feed the knobs, 4 to 6 the switches and 7 Limit, and resized relies on the
    // same order in buttons.
    for (auto* suffix : parameterSuffixes)
        parameterIds.add (bandPrefixes[band] + juce::String (suffix));

    for (int k = 0; k < 4; ++k)
    {
        auto* knob = knobs.add (new CustomSliderInOut());
        VelkPanelKnob::setUpBipolar (*knob, bipolarKnobLook, *this);
        knob->setName (knobNames[k]);
        knob->setTextValueSuffix (knobSuffixes[k]);
        setKnobVelocityMode (*knob);
        addAndMakeVisible (knob);
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (state, parameterIds[k], *knob));
    }

    for (int b = 0; b < 3; ++b)
    {
        // The component ID is the parameter ID, e.g. lowband_solo, which lets the listener tell
        // the switches apart. The listener is added before the attachment, so state changes the
        // attachment makes reach it too, with isUserClick false.
        auto* button = buttons.add (new SwitchButton ("MSB Buttons"));
        button->setButtonText (switchTexts[b]);
        button->setComponentID (parameterIds[4 + b]);
        button->addListener (buttonListener);
        button->setLookAndFeel (&flatButtonLook);
        button->setClickingTogglesState (true);
        addAndMakeVisible (button);
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, parameterIds[4 + b], *button));
    }

    // Limit gets no listener and no component ID; only its attachment follows it.
    auto* limit = buttons.add (new juce::TextButton ("Limit Buttons"));
    limit->setButtonText ("Limit");
    limit->setLookAndFeel (&flatButtonLook);
    limit->setClickingTogglesState (true);
    addAndMakeVisible (limit);
    buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (state, parameterIds[7], *limit));

    // A click on the meter is a click on the panel, so it opens the band menu too.
    addAndMakeVisible (meter);
    meter.setInterceptsMouseClicks (false, false);

    setOpaque (true);
}

// Members go in reverse: attachments, controls, meter, and the looks last.
VelkVORNIX_BandPanel_Main::~VelkVORNIX_BandPanel_Main() = default;

void VelkVORNIX_BandPanel_Main::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    // The strip height is H less rnd (0.75f, H), kept at zero or more by jmin; the caption is
    // centred in the strip's left part, W less rnd (0.6f, W) wide.
    const int h = H - juce::jmin (H, rnd (0.75f, H));
    paintCaptionedGround (g, h, bandCaptions[band], 0.6f, 0, W - juce::jmin (W, rnd (0.6f, W)));
}

void VelkVORNIX_BandPanel_Main::resized()
{
    const int W = getWidth(), H = getHeight();

    const int knobSize = rnd (0.22f, W);
    const int knobStep = knobSize + rnd (0.02f, W);
    // One row of knobs at the same height, each knobStep to the right of the previous one.
    for (int k = 0; k < knobs.size(); ++k)
        knobs[k]->setBounds (rnd (0.023f, W) + k * knobStep, rnd (0.29f, H), knobSize, knobSize);

    const int switchSize = rnd (0.07f, W);
    const int switchStep = switchSize + rnd (0.023f, W);
    // buttons[0..2] are M, S and B by construction order and form a row of squares; Limit,
    // buttons[3], shares their top and height but has its own x and width.
    for (int b = 0; b < 3; ++b)
        buttons[b]->setBounds (rnd (0.718f, W) + b * switchStep, rnd (0.05f, H), switchSize, switchSize);

    buttons[3]->setBounds (rnd (0.49f, W), rnd (0.05f, H), rnd (0.18f, W), switchSize);

    // Laid out upright, then turned a quarter turn clockwise into a bar below the knobs.
    const int mw = rnd (0.083f, W), mh = rnd (1.4f, H);
    meter.setBounds (rnd (0.1f, W), rnd (0.067f, H), mw, mh);
    // The rotation turns about the panel's origin, not the meter's centre, so the translation is
    // what brings the turned meter back onto the panel; changing mw, mh or the meter's bounds
    // moves where it lands.
    meter.setTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                            .translated ((float) (rnd (0.79f, W) + mw), (float) (mh - rnd (0.815f, H))));
}
