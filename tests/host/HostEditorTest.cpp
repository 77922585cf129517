#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "GuiTestHelpers.h"
#include "HostHarness.h"
#include "PlugViewHost.h"
#include "TestHelpers.h"
#include "XScreen.h"

// The bundle's editor as a host opens it: JUCE's VST3 hosting embeds the plug-in's view as a
// native child window, which the plug-in sizes and paints itself.
namespace
{
    using velktest::movePointer;
    using velktest::pressOnScreen;
    using velktest::screenArea;
    using velktest::screenPixel;
    using velktest::shownOnScreen;

    constexpr double aspectRatio = 1179.0 / 737.0;

    // Shown, and waited for until it has sized and painted itself.
    std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& instance)
    {
        auto editor = velkhost::openEditor (instance);
        if (editor != nullptr)
            EXPECT_TRUE (velktest::pumpUntil ([&] { return shownOnScreen (*editor); })) << "the view was not painted";
        return editor;
    }

    juce::Rectangle<int> screenBounds()
    {
        juce::Rectangle<int> bounds;
        if (Display* display = XOpenDisplay (nullptr))
        {
            bounds.setSize (DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)));
            XCloseDisplay (display);
        }
        return bounds;
    }

    // Whether the editor's drawing, `size` at the view's top left, shows in the part of the view on
    // the screen: the top strip runs to the drawing's right edge (or past the view's), the frame's
    // sides have the drawing's scale and lie just inside its edges, and the rest of the view is the
    // editor's white, but for the resizer in the view's corner. Empty when all of that is so;
    // otherwise what is not.
    juce::String drawingAt (juce::Rectangle<int> viewOnScreen, juce::Point<int> size)
    {
        const auto shown = viewOnScreen.getIntersection (screenBounds());
        if (shown.isEmpty())
            return "the view is off the screen";

        const auto image = screenArea (shown);
        const auto origin = shown.getPosition() - viewOnScreen.getPosition(); // in the view
        const int viewWidth = viewOnScreen.getWidth(), viewHeight = viewOnScreen.getHeight();
        const int w = size.x, h = size.y;

        const auto covers = [&] (int x, int y) { return shown.withZeroOrigin().contains (x - origin.x, y - origin.y); };
        const auto pixel = [&] (int x, int y) { return image.getPixelAt (x - origin.x, y - origin.y).getARGB(); };
        const auto dark = [&] (int x, int y)
        {
            const auto c = juce::Colour (pixel (x, y));
            return c.getRed() < 0x80 && c.getGreen() < 0x80 && c.getBlue() < 0x80;
        };
        const auto inset = [w] (float fraction) { return juce::jmax (2, juce::roundToInt (fraction * (float) w)); };
        const int edgeTolerance = inset (0.0068f) + 8;

        juce::String faults;

        const int stripY = inset (0.0028f) + 3, stripX = juce::jmin (w - inset (0.004f) - 3, viewWidth - 1);
        if (covers (stripX, stripY) && ! dark (stripX, stripY))
            faults << "no strip at " << stripX << "; ";

        // the frame's left side is as thick as the drawing's width makes it: a view that kept an
        // older drawing (a shrunk window is not cleared) or a stretched one has another
        const int frameRowY = juce::roundToInt (0.3f * (float) juce::jmin (h, viewHeight));
        if (covers (0, frameRowY))
        {
            int x = 0;
            while (covers (x, frameRowY) && ! dark (x, frameRowY))
                ++x;
            const int start = x;
            while (covers (x, frameRowY) && dark (x, frameRowY))
                ++x;
            if (std::abs ((x - start) - juce::roundToInt (0.008f * (float) w)) > 2)
                faults << "frame " << x - start << " px thick; ";
        }

        // the frame's outer edges stop short of the drawing's edges
        const int rowY = juce::roundToInt (0.9f * (float) h);
        if (w <= viewWidth && rowY < viewHeight && covers (w - 1, rowY))
        {
            int x = viewWidth - 1;
            while (x > 0 && (! covers (x, rowY) || ! dark (x, rowY)))
                --x;
            if (x < w - edgeTolerance || x >= w - 1)
                faults << "right edge at " << x + 1 << "; ";
        }

        const int columnX = juce::roundToInt (0.9f * (float) w);
        if (h <= viewHeight && columnX < viewWidth && covers (columnX, h - 1))
        {
            int y = viewHeight - 1;
            while (y > 0 && (! covers (columnX, y) || ! dark (columnX, y)))
                --y;
            if (y < h - edgeTolerance || y >= h - 1)
                faults << "bottom edge at " << y + 1 << "; ";
        }

        const juce::Rectangle<int> resizer (viewWidth - 18, viewHeight - 18, 18, 18);
        int notWhite = 0;
        for (int y = origin.y; y < origin.y + shown.getHeight(); ++y)
            for (int x = origin.x; x < origin.x + shown.getWidth(); ++x)
                if ((x >= w || y >= h) && ! resizer.contains (x, y) && pixel (x, y) != 0xffffffffu)
                    ++notWhite;
        if (notWhite > 0)
            faults << notWhite << " pixels beyond the drawing not white; ";

        return faults;
    }

    // The window size in the settings file; (0, 0) without one.
    juce::Point<int> storedSize (const velktest::ScopedTempHome& home)
    {
        auto xml = juce::parseXML (home.settingsFile());
        return xml != nullptr ? juce::Point<int> (xml->getIntAttribute ("window_width"), xml->getIntAttribute ("window_height"))
                              : juce::Point<int>();
    }

    // Two instances, each with its view open: the second 960 px to the right of the first, clear
    // of it at the default size.
    struct TwoViews
    {
        void open()
        {
            first = velkhost::load();
            second = velkhost::load();
            ASSERT_NE (first, nullptr);
            ASSERT_NE (second, nullptr);

            firstView = openEditor (*first);
            ASSERT_NE (firstView, nullptr);
            origin = firstView->getScreenPosition();
            secondView = velkhost::openEditor (*second);
            ASSERT_NE (secondView, nullptr);
            secondView->setTopLeftPosition (origin.x + 960, origin.y);
            // the second opened over the first, which shows again once the second has moved
            ASSERT_TRUE (velktest::pumpUntil ([&] { return shownOnScreen (*secondView) && shownOnScreen (*firstView); }))
                << "the views were not painted";
        }

        ~TwoViews()
        {
            secondView.reset();
            firstView.reset();
            velktest::pumpMessages (100);
        }

        velktest::ScopedTempHome home; // first: the plug-in reads the settings file
        std::unique_ptr<juce::AudioPluginInstance> first, second;
        std::unique_ptr<juce::AudioProcessorEditor> firstView, secondView;
        juce::Point<int> origin;
    };
}

TEST (HostEditor, OpensAtTheDefaultSizeResizesWithinLimitsAndReopens)
{
    velktest::ScopedTempHome home; // no settings file yet
    auto instance = velkhost::load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    juce::Rectangle<int> lastBounds;
    {
        auto editor = openEditor (*instance);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 943);
        EXPECT_EQ (editor->getHeight(), 589);
        EXPECT_EQ (storedSize (home).x, 943);

        // the plug-in has painted its window: the white page, the dark top strip
        const auto origin = editor->getScreenPosition();
        const auto page = origin + juce::Point<int> (2, 300), strip = origin + juce::Point<int> (350, 16);
        EXPECT_TRUE (velktest::pumpUntil ([&] { return screenPixel (page) == 0xffffffffu && screenPixel (strip) == 0xff121212u; }))
            << std::hex << screenPixel (page) << " " << screenPixel (strip);
        velktest::saveScreenshot (screenArea (editor->getScreenBounds()), "host-editor-943x589");

        // the host asks for sizes; the plug-in answers within its limits and aspect ratio
        const juce::Point<int> requests[] = { { 2000, 700 }, { 100, 100 }, { 20000, 20000 }, { 700, 1400 }, { 1179, 737 } };
        for (auto request : requests)
        {
            editor->setSize (request.x, request.y);
            // the plug-in answers the host's request through the view's own calls
            velktest::pumpUntil ([&] { return std::abs ((double) editor->getWidth() / editor->getHeight() - aspectRatio) < 0.01; });
            const int w = editor->getWidth(), h = editor->getHeight();
            EXPECT_TRUE (w >= 471 && w <= 9432 && h >= 294 && h <= 5896) << w << "x" << h;
            EXPECT_NEAR ((double) w / h, aspectRatio, 0.01) << w << "x" << h << " for " << request.toString();
        }

        // the last size reaches the settings file once resizing has stopped
        lastBounds = editor->getLocalBounds();
        EXPECT_TRUE (velktest::pumpUntil ([&] { return storedSize (home).x == lastBounds.getWidth(); }))
            << storedSize (home).x << " " << lastBounds.getWidth();
    }

    velktest::pumpMessages (100);

    {
        auto editor = openEditor (*instance);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getLocalBounds(), lastBounds);
        velktest::pumpMessages (100);
        velktest::saveScreenshot (screenArea (editor->getScreenBounds()),
                                  "host-editor-" + juce::String (lastBounds.getWidth()) + "x" + juce::String (lastBounds.getHeight()));
    }

    velktest::pumpMessages (100);
    instance.reset();
}

// A settings file whose height does not fit its width (1400 x 10): the view opens at the stored
// width in the editor's own proportions, whole, and the file is mended for the next one.
TEST (HostEditor, AStoredHeightThatDoesNotFitTheWidthGivesWayToTheAspect)
{
    velktest::ScopedTempHome home;
    const auto settings = home.settingsFile();
    ASSERT_TRUE (settings.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (settings.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<VELKVORNIX presetLocation=\"\" window_width=\"1400\" window_height=\"10\"/>\n"));
    auto instance = velkhost::load();
    ASSERT_NE (instance, nullptr);

    {
        auto editor = openEditor (*instance);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 1400);
        EXPECT_EQ (editor->getHeight(), 875);

        // the frame's bottom-left corner is on screen, not cut off
        const auto corner = editor->getScreenPosition() + juce::Point<int> (12, 862);
        EXPECT_TRUE (velktest::pumpUntil ([&] { return screenPixel (corner) == 0xff121212u; })) << std::hex << screenPixel (corner);

        EXPECT_TRUE (velktest::pumpUntil ([&]
        {
            auto xml = juce::parseXML (settings);
            return xml != nullptr && xml->getIntAttribute ("window_width") == 1400 && xml->getIntAttribute ("window_height") == 875;
        }));
    }

    velktest::pumpMessages (100);
    instance.reset();
}

// A host may size the view off the editor's aspect and never ask checkSizeConstraint (Ardour,
// when the window manager resizes its window). The editor's drawing then keeps its aspect: the
// largest size of it within the limits that fits the view, at the top left, the rest of the view
// the editor's white; and that size is what the settings file keeps. Sizes with the aspect
// (a pixel either way, as hosts round) fill the view as before.
TEST (HostEditor, AViewSizedOffTheAspectKeepsTheDrawingAndTheStoredSizeAtTheAspect)
{
    struct Case { int viewWidth, viewHeight, width, height; const char* what; };
    const Case cases[] = {
        { 1179, 737, 1179, 737, "the aspect" },
        { 1600, 1100, 1600, 1000, "taller" },
        { 1600, 900, 1439, 900, "wider" },
        { 1000, 626, 1000, 626, "a pixel off the aspect" },
        { 300, 200, 471, 294, "below the limits" },
        { 9500, 5950, 9432, 5896, "beyond the limits" },
    };

    velktest::ScopedTempHome home;
    auto instance = velkhost::load();
    ASSERT_NE (instance, nullptr);

    velkhost::PlugViewHost host (*instance, { 40, 40 });
    ASSERT_TRUE (host.isOpen());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // the view's right and bottom edges on the screen: a large view moves up and left
        const auto screen = screenBounds();
        host.setTopLeftPosition ({ juce::jmin (40, screen.getRight() - 40 - c.viewWidth),
                                   juce::jmin (40, screen.getBottom() - 40 - c.viewHeight) });
        ASSERT_TRUE (host.resizeTo (c.viewWidth, c.viewHeight));

        juce::String drawn;
        EXPECT_TRUE (velktest::pumpUntil ([&]
        {
            drawn = drawingAt (host.getScreenBounds(), { c.width, c.height });
            return drawn.isEmpty();
        }, 20000)) << drawn;

        velktest::saveScreenshot (screenArea (host.getScreenBounds().getIntersection (screen)),
                                  "host-view-" + juce::String (c.viewWidth) + "x" + juce::String (c.viewHeight));

        EXPECT_TRUE (velktest::pumpUntil ([&] { return storedSize (home) == juce::Point<int> (c.width, c.height); }))
            << storedSize (home).toString();
    }
}

// Hosts hand every view of the plug-in the same run loop (JUCE's hosting does, as Ardour does).
// When one view closes, the others must still be served from it: repaint when the host changes
// a parameter, and take clicks.
TEST (HostEditor, OpenViewStillServedAfterAnotherCloses)
{
    const velktest::ScopedPointerPosition pointer;
    TwoViews views;
    ASSERT_NO_FATAL_FAILURE (views.open());
    views.secondView.reset();
    velktest::pumpMessages (100);

    // the low band's mute and solo switches, at the default size
    const auto origin = views.origin;
    const juce::Rectangle<int> muteSwitch (origin.x + 170, origin.y + 38, 16, 16);
    const auto soloSwitch = origin + juce::Point<int> (197, 46);
    auto params = velkhost::ownParameters (*views.first);
    const auto shows = [&] (const juce::Image& expected) { return velktest::sameImage (screenArea (muteSwitch), expected); };

    const auto unmuted = screenArea (muteSwitch);
    params[velkhost::bandMuteRow (0)]->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! shows (unmuted); })) << "no repaint after the host's change";
    params[velkhost::bandMuteRow (0)]->setValueNotifyingHost (0.0f);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return shows (unmuted); })) << "no repaint after the host's change back";

    pressOnScreen (soloSwitch);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return params[velkhost::bandSoloRow (0)]->getValue() > 0.5f; })) << "the click was not handled";
    velktest::pumpMessages (200);
    velktest::saveScreenshot (screenArea (views.firstView->getScreenBounds()), "host-editor-after-another-closed");
}

// Each open view takes its own pointer and wheel: JUCE kept one screen position for all embedded
// windows, so the wheel over one view turned the knob at the same place in the other.
TEST (HostEditor, TheWheelTurnsTheKnobOfTheViewUnderThePointer)
{
    const velktest::ScopedPointerPosition pointer;
    TwoViews views;
    ASSERT_NO_FATAL_FAILURE (views.open());

    // the mid band's Output knob, at the default size
    const auto origin = views.origin;
    const juce::Point<int> outputKnob (419, 82);
    auto firstOutput = velkhost::ownParameters (*views.first)[velkhost::bandOutputRow (1)];
    auto secondOutput = velkhost::ownParameters (*views.second)[velkhost::bandOutputRow (1)];

    struct Step { juce::Point<int> at; unsigned int button; float first, second; };
    const Step steps[] = {
        { origin + outputKnob, Button4, 0.5293f, 0.5f },                       // the view opened first
        { origin + outputKnob + juce::Point<int> (960, 0), Button5, 0.5293f, 0.4707f }, // the one above it
        { origin + outputKnob, Button5, 0.5f, 0.4707f },
    };

    for (const auto& step : steps)
    {
        const auto before = std::make_pair (firstOutput->getValue(), secondOutput->getValue());
        pressOnScreen (step.at, step.button);
        EXPECT_TRUE (velktest::pumpUntil ([&] { return std::make_pair (firstOutput->getValue(), secondOutput->getValue()) != before; }))
            << "the wheel changed nothing";
        velktest::pumpMessages (50);
        EXPECT_NEAR (firstOutput->getValue(), step.first, 0.001f) << step.at.toString();
        EXPECT_NEAR (secondOutput->getValue(), step.second, 0.001f) << step.at.toString();
    }
}

// A window manager raises a view by its title bar without the plug-in seeing a click. The view
// the X server shows under the pointer takes the hover and the wheel, whichever view was clicked
// last; JUCE's own window order, changed only by clicks, still had the clicked view on top.
TEST (HostEditor, AViewRaisedWithoutAClickTakesTheHoverAndTheWheel)
{
    const velktest::ScopedPointerPosition pointer;
    TwoViews views;
    ASSERT_NO_FATAL_FAILURE (views.open());

    const auto origin = views.origin;
    const juce::Point<int> away (5, 5);
    movePointer (away);

    // The Menu button at the default size, as both views show it while the pointer is elsewhere.
    const juce::Rectangle<int> menuButton (393, 11, 62, 12);
    const auto secondOrigin = origin + juce::Point<int> (960, 0);
    const auto plain = [] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != image.getPixelAt (0, 0))
                    return false;
        return true;
    };
    juce::Image unhovered;
    ASSERT_TRUE (velktest::pumpUntil ([&]
    {
        unhovered = screenArea (menuButton + origin);
        return ! plain (unhovered) && velktest::sameImage (unhovered, screenArea (menuButton + secondOrigin));
    }, 10000)) << "the views did not paint their Menu buttons";

    const auto brightness = [] (const juce::Image& image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getBrightness();
        return sum;
    };

    // The second view one band to the right of the first, over most of it: its low band's Output
    // knob lies on the first view's mid band Output knob.
    const juce::Point<int> bandStep (220, 0);
    views.secondView->setTopLeftPosition (origin + bandStep);
    ASSERT_TRUE (velktest::pumpUntil ([&] { return velktest::sameImage (screenArea (menuButton + origin + bandStep), unhovered); }, 10000))
        << "the second view did not move over the first";

    auto firstMidOutput = velkhost::ownParameters (*views.first)[velkhost::bandOutputRow (1)];
    auto secondLowOutput = velkhost::ownParameters (*views.second)[velkhost::bandOutputRow (0)];
    const auto knob = origin + juce::Point<int> (419, 82);

    struct Step
    {
        const char* what;
        juce::AudioProcessorEditor* clicked;
        juce::AudioProcessorEditor* raised;
        juce::Point<int> raisedOrigin;
        unsigned int button;
        float first, second;
    };

    const Step steps[] = {
        { "second view clicked, first raised", views.secondView.get(), views.firstView.get(), origin, Button4, 0.5293f, 0.5f },
        { "first view clicked, second raised", views.firstView.get(), views.secondView.get(), origin + bandStep, Button5, 0.5293f, 0.4707f },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);

        // a click on the page's edge, where the clicked view is on top and nothing reacts
        pressOnScreen (step.clicked->getScreenPosition() + juce::Point<int> (2, 300));
        movePointer (away);

        if (Display* display = XOpenDisplay (nullptr))
        {
            XRaiseWindow (display, (Window) (juce::pointer_sized_int) step.raised->getWindowHandle());
            XSync (display, False);
            XCloseDisplay (display);
        }

        // the raised view has painted what it now shows, then shows the pointer over its button
        const auto raisedMenu = menuButton + step.raisedOrigin;
        EXPECT_TRUE (velktest::pumpUntil ([&] { return velktest::sameImage (screenArea (raisedMenu), unhovered); }, 10000))
            << "the raised view did not paint its Menu button";
        movePointer (raisedMenu.getCentre());
        EXPECT_TRUE (velktest::pumpUntil ([&] { return brightness (screenArea (raisedMenu)) > brightness (unhovered) * 1.05; }, 10000))
            << "no hover in the raised view";

        // one wheel notch over the raised view's knob, above the other view's knob
        const auto before = std::make_pair (firstMidOutput->getValue(), secondLowOutput->getValue());
        pressOnScreen (knob, step.button);
        EXPECT_TRUE (velktest::pumpUntil ([&] { return std::make_pair (firstMidOutput->getValue(), secondLowOutput->getValue()) != before; }, 10000))
            << "the wheel changed nothing";
        velktest::pumpMessages (50);
        EXPECT_NEAR (firstMidOutput->getValue(), step.first, 0.001f);
        EXPECT_NEAR (secondLowOutput->getValue(), step.second, 0.001f);
        velktest::saveScreenshot (screenArea (views.firstView->getScreenBounds().getUnion (views.secondView->getScreenBounds())),
                                  juce::String ("host-editor-raised-") + (step.raised == views.firstView.get() ? "first" : "second"));
    }
}
