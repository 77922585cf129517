#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include "GuiTestHelpers.h"
#include "HostHarness.h"
#include "TestHelpers.h"

// The bundle's editor as a host opens it: JUCE's VST3 hosting embeds the plug-in's view as a
// native child window, which the plug-in sizes and paints itself.
namespace
{
    constexpr double aspectRatio = 1179.0 / 737.0;

    // The plug-in paints into its own X window, which the host's component snapshots do not
    // see: read the screen instead.
    juce::Image screenArea (juce::Rectangle<int> area)
    {
        juce::Image result (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return result;

        if (XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                       (unsigned) area.getWidth(), (unsigned) area.getHeight(), AllPlanes, ZPixmap))
        {
            for (int y = 0; y < area.getHeight(); ++y)
                for (int x = 0; x < area.getWidth(); ++x)
                    result.setPixelAt (x, y, juce::Colour (0xff000000u | (juce::uint32) (XGetPixel (image, x, y) & 0xffffffu)));
            XDestroyImage (image);
        }
        XCloseDisplay (display);
        return result;
    }

    juce::uint32 screenPixel (juce::Point<int> p)
    {
        return screenArea ({ p.x, p.y, 1, 1 }).getPixelAt (0, 0).getARGB();
    }

    // Shown, and given time to size and paint itself.
    std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& instance)
    {
        auto editor = velkhost::openEditor (instance);
        if (editor != nullptr)
            velktest::pumpMessages (300);
        return editor;
    }

    int storedWidth (const velktest::ScopedTempHome& home)
    {
        auto xml = juce::parseXML (home.settingsFile());
        return xml != nullptr ? xml->getIntAttribute ("window_width") : 0;
    }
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
        EXPECT_EQ (storedWidth (home), 943);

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
            velktest::pumpMessages (30);
            const int w = editor->getWidth(), h = editor->getHeight();
            EXPECT_TRUE (w >= 471 && w <= 9432 && h >= 294 && h <= 5896) << w << "x" << h;
            EXPECT_NEAR ((double) w / h, aspectRatio, 0.01) << w << "x" << h << " for " << request.toString();
        }

        // the last size reaches the settings file once resizing has stopped
        lastBounds = editor->getLocalBounds();
        EXPECT_TRUE (velktest::pumpUntil ([&] { return storedWidth (home) == lastBounds.getWidth(); }))
            << storedWidth (home) << " " << lastBounds.getWidth();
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
