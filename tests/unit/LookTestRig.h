#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "GuiTestHelpers.h"
#include "lookandfeel/VelkCLAF_Base.h"

// Pieces for drawing the looks through JUCE's own components and probing the pixels.
namespace looktest
{
    // Makes a base look the default for one test, as the editor's main look is while it is open,
    // so every text resolves to the embedded fonts.
    struct ScopedDefaultLook
    {
        ScopedDefaultLook()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&look);
            juce::Typeface::clearTypefaceCache();
        }

        ~ScopedDefaultLook()
        {
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            juce::Typeface::clearTypefaceCache();
        }

        VelkCLAF_Base look;
    };

    // Colours that no look uses itself, so each probe tells where a colour came from.
    constexpr juce::uint32 fillOff = 0xff203040, fillOn = 0xffc08040, textOff = 0xff60a0e0, textOn = 0xfff0f020;

    struct Button
    {
        Button (juce::LookAndFeel& look, int w, int h, const juce::String& text = {})
        {
            b.setLookAndFeel (&look);
            b.setButtonText (text);
            b.setSize (w, h);
            b.setColour (juce::TextButton::buttonColourId, juce::Colour (fillOff));
            b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (fillOn));
            b.setColour (juce::TextButton::textColourOffId, juce::Colour (textOff));
            b.setColour (juce::TextButton::textColourOnId, juce::Colour (textOn));
        }

        ~Button() { b.setLookAndFeel (nullptr); }

        // The button painted by JUCE (Button::paint -> paintButton -> the look) in a given state,
        // onto a transparent image of its own size.
        juce::Image paint (juce::Button::ButtonState state = juce::Button::buttonNormal, bool toggle = false)
        {
            b.setToggleState (toggle, juce::dontSendNotification);
            b.setState (state);
            return velktest::render (b);
        }

        juce::TextButton b;
    };

    inline juce::uint32 at (const juce::Image& im, int x, int y) { return velktest::argb (im, x, y); }

    inline bool has (const juce::Image& im, juce::Rectangle<int> area, juce::uint32 colour)
    {
        return velktest::containsColour (im, area, colour);
    }

    inline bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                    return false;

        return true;
    }

    inline bool allTransparent (const juce::Image& im, juce::Rectangle<int> area)
    {
        area = area.getIntersection (im.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (im.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    // Holds a component in a window under the test display and drives a real mouse over it through
    // the window's peer, for looks that ask the component itself whether the mouse is over or down.
    class OnScreen
    {
    public:
        explicit OnScreen (juce::Component& c)
        {
            holder.setBounds (0, 0, c.getWidth() + 40, c.getHeight() + 40);
            c.setTopLeftPosition (20, 20);
            holder.addAndMakeVisible (c);
            holder.addToDesktop (0);
            holder.setVisible (true);
            child = &c;
        }

        ~OnScreen()
        {
            if (holder.getPeer() != nullptr)
                send ({ 1, 1 }, {});
            holder.removeChildComponent (child);
            holder.removeFromDesktop();
        }

        // Positions are in the component's own coordinates.
        void hover (juce::Point<int> p)   { send (p + child->getPosition(), {}); }
        void press (juce::Point<int> p)   { send (p + child->getPosition(), juce::ModifierKeys::leftButtonModifier); }
        void release (juce::Point<int> p) { send (p + child->getPosition(), {}); }
        void leave()                      { send ({ 1, 1 }, {}); }

    private:
        void send (juce::Point<int> p, juce::ModifierKeys mods)
        {
            auto* peer = holder.getPeer();
            ASSERT_NE (peer, nullptr);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        }

        juce::Component holder;
        juce::Component* child = nullptr;
    };
}
