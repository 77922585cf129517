#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <cstdlib>
#include <initializer_list>

// Shared pieces for tests that draw looks and panels or open the editor.
namespace velktest
{
    // Points HOME at a fresh temporary folder (settings file, preset folder) for one test.
    class ScopedTempHome
    {
    public:
        ScopedTempHome()
        {
            home = juce::File::createTempFile ("velk-home");
            home.createDirectory();
            if (const char* h = std::getenv ("HOME")) oldHome = h;
            if (const char* x = std::getenv ("XDG_DATA_HOME")) oldXdg = x;
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            unsetenv ("XDG_DATA_HOME");
        }

        ~ScopedTempHome()
        {
            setenv ("HOME", oldHome.toRawUTF8(), 1);
            if (oldXdg.isNotEmpty())
                setenv ("XDG_DATA_HOME", oldXdg.toRawUTF8(), 1);
            home.deleteRecursively();
        }

        juce::File settingsFile() const { return home.getChildFile (".config/VELK-Plugins/VELK-VORNIX.settings"); }
        juce::File presetFolder() const { return home.getChildFile (".local/share/VELK-Plugins/VELK-VORNIX/Presets"); }

        juce::File home;

    private:
        juce::String oldHome, oldXdg;
    };

    // An ARGB image of the given size, cleared to a colour that no look uses.
    inline juce::Image makeCanvas (int w, int h, juce::Colour ground = juce::Colour (0xff00ff00))
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (ground);
        return image;
    }

    // Paints a component (and its children) into a fresh image of its own size.
    inline juce::Image render (juce::Component& c)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    inline juce::uint32 argb (const juce::Image& image, int x, int y)
    {
        return image.getPixelAt (x, y).getARGB();
    }

    // A pixel a test expects in a rendered image, and what lies there.
    struct PixelProbe { int x, y; juce::uint32 argb; const char* what; };

    inline void expectPixels (const juce::Image& image, std::initializer_list<PixelProbe> probes)
    {
        for (const auto& probe : probes)
            EXPECT_EQ (argb (image, probe.x, probe.y), probe.argb) << probe.what;
    }

    // The same size and every pixel the same.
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

    // Puts the display's pointer back where it found it: tests that move it share the display,
    // and a pointer left over another test's window hovers its controls.
    class ScopedPointerPosition
    {
    public:
        ScopedPointerPosition() : before (juce::Desktop::getMousePosition()) {}
        ~ScopedPointerPosition() { juce::Desktop::setMousePosition (before); }

    private:
        juce::Point<int> before;

        ScopedPointerPosition (const ScopedPointerPosition&) = delete;
        ScopedPointerPosition& operator= (const ScopedPointerPosition&) = delete;
    };

    // A left click on a component of a window on the desktop, delivered through the window as the
    // system delivers it and handled before this returns: no message runs meanwhile, so no timer
    // can fire between something the test did last and the click.
    inline bool clickThroughWindow (juce::Component& window, juce::Component& target)
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return false;

        const auto at = window.getLocalArea (&target, target.getLocalBounds()).getCentre().toFloat();
        const auto time = juce::Time::currentTimeMillis();
        for (int mods : { (int) juce::ModifierKeys::leftButtonModifier, 0 })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (mods),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time + (mods == 0 ? 10 : 0));
        return true;
    }

    // True when some pixel in the area has exactly this colour (text and anti-aliased shapes).
    inline bool containsColour (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour)
    {
        area = area.getIntersection (image.getBounds());
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getARGB() == colour)
                    return true;
        return false;
    }

    // Saves an image for a person to look at: $VELK_SCREENSHOT_DIR, else <temp>/velk-screenshots.
    inline juce::File saveScreenshot (const juce::Image& image, const juce::String& name)
    {
        juce::File dir;
        if (const char* d = std::getenv ("VELK_SCREENSHOT_DIR"))
            dir = juce::File (d);
        else
            dir = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("velk-screenshots");
        dir.createDirectory();

        auto file = dir.getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, out);
        return file;
    }
}
