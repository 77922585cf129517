#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <vector>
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

    using velktest::sameImage;

    inline bool allTransparent (const juce::Image& im, juce::Rectangle<int> area)
    {
        area = area.getIntersection (im.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (im.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }

    // Checks a filled triangle pixel by pixel: every pixel whose square lies wholly inside it has
    // the inside colour, every pixel wholly outside it the outside colour (within the area checked);
    // pixels the edges cross are anti-aliased and skipped.
    inline void expectTriangle (const juce::Image& im, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c,
                                juce::uint32 inside, juce::uint32 outside, juce::Rectangle<int> area)
    {
        const juce::Point<float> v[] = { a, b, c };
        const float orientation = (b - a).getX() * (c - a).getY() - (b - a).getY() * (c - a).getX();
        const float halfDiagonal = 0.7072f;
        int insideSeen = 0, outsideSeen = 0;

        area = area.getIntersection (im.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const juce::Point<float> p ((float) x + 0.5f, (float) y + 0.5f);
                float minInward = 1.0e9f, maxOutward = -1.0e9f;

                for (int i = 0; i < 3; ++i)
                {
                    const auto e = v[(i + 1) % 3] - v[i];
                    const auto d = p - v[i];
                    const float inward = (e.getX() * d.getY() - e.getY() * d.getX()) / e.getDistanceFromOrigin()
                                         * (orientation > 0 ? 1.0f : -1.0f);
                    minInward = juce::jmin (minInward, inward);
                    maxOutward = juce::jmax (maxOutward, -inward);
                }

                if (minInward >= halfDiagonal)
                {
                    ++insideSeen;
                    EXPECT_EQ (im.getPixelAt (x, y).getARGB(), inside) << "inside at " << x << "," << y;
                }
                else if (maxOutward >= halfDiagonal)
                {
                    ++outsideSeen;
                    EXPECT_EQ (im.getPixelAt (x, y).getARGB(), outside) << "outside at " << x << "," << y;
                }
            }

        EXPECT_GT (insideSeen, 0);
        EXPECT_GT (outsideSeen, 0);
    }

    // The columns that hold any pixel of the colour (first, last), or (-1, -1).
    inline std::pair<int, int> columnsWith (const juce::Image& im, std::function<bool (juce::Colour)> match)
    {
        int first = -1, last = -1;
        for (int x = 0; x < im.getWidth(); ++x)
            for (int y = 0; y < im.getHeight(); ++y)
                if (match (im.getPixelAt (x, y)))
                {
                    if (first < 0) first = x;
                    last = x;
                    break;
                }
        return { first, last };
    }

    // Saves a row of images, each enlarged, as one PNG to look at.
    inline void saveSheet (const juce::String& name, const std::vector<juce::Image>& images, int zoom = 4)
    {
        int w = 0, h = 0;
        for (auto& im : images) { w += im.getWidth() * zoom + 8; h = juce::jmax (h, im.getHeight() * zoom); }

        juce::Image sheet (juce::Image::ARGB, juce::jmax (1, w), juce::jmax (1, h), true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff404040));
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

        int x = 0;
        for (auto& im : images)
        {
            g.drawImage (im, x, 0, im.getWidth() * zoom, im.getHeight() * zoom, 0, 0, im.getWidth(), im.getHeight());
            x += im.getWidth() * zoom + 8;
        }

        velktest::saveScreenshot (sheet, name);
    }

    // Holds a component in a window under the test display and drives the mouse over it: the
    // pointer is moved (JUCE asks the display where it is) and the window's peer gets the event,
    // for looks that ask the component itself whether the mouse is over it or held down on it.
    // The display may be shared with other test programs: the window sits in the screen's
    // bottom-right corner, away from where windows open, and the pointer is put back afterwards.
    class OnScreen
    {
    public:
        explicit OnScreen (juce::Component& c) : child (&c)
        {
            pointerBefore = juce::Desktop::getMousePosition();
            juce::Rectangle<int> screen (0, 0, 1920, 1080);
            if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
                screen = display->totalArea;

            const int w = c.getWidth() + 240, h = c.getHeight() + 40;
            holder.setBounds (screen.getRight() - w - 10, screen.getBottom() - h - 10, w, h);
            c.setTopLeftPosition (20, 20);
            holder.addAndMakeVisible (c);
            holder.addToDesktop (0);
            holder.setVisible (true);
        }

        ~OnScreen()
        {
            if (holder.getPeer() != nullptr)
                send ({ 1, 1 }, {});
            holder.removeChildComponent (child);
            holder.removeFromDesktop();
            juce::Desktop::setMousePosition (pointerBefore);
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
            juce::Desktop::setMousePosition (holder.localPointToGlobal (p));
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
        }

        juce::Component holder;
        juce::Component* child = nullptr;
        juce::Point<int> pointerBefore;
    };
}
