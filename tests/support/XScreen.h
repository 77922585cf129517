#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The screen as the X server shows it, and the pointer as a person moves it, each through a
// connection of the test's own.
namespace velktest
{
    // The plug-in paints into its own X window, which the host's component snapshots do not
    // see: read the screen instead.
    inline juce::Image screenArea (juce::Rectangle<int> area)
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

    inline juce::uint32 screenPixel (juce::Point<int> p)
    {
        return screenArea ({ p.x, p.y, 1, 1 }).getPixelAt (0, 0).getARGB();
    }

    // The plug-in has painted its view in this area of the screen: the white page, the dark top
    // strip (at the default size (2, 300) and (350, 16), in proportion at others).
    inline bool shownOnScreen (juce::Rectangle<int> view)
    {
        const auto origin = view.getPosition();
        const int w = view.getWidth(), h = view.getHeight();
        return screenPixel (origin + juce::Point<int> (2 * w / 943, 300 * h / 589)) == 0xffffffffu
            && screenPixel (origin + juce::Point<int> (350 * w / 943, 16 * h / 589)) == 0xff121212u;
    }

    inline bool shownOnScreen (juce::Component& view) { return shownOnScreen (view.getScreenBounds()); }

    // A press and release of a pointer button as the X server delivers them: the pointer moves
    // there (the plug-in reads its live position), then both go to the deepest window under it.
    // Button1 is a left click, Button4 and Button5 one wheel notch up and down.
    inline void pressOnScreen (juce::Point<int> p, unsigned int button = Button1)
    {
        Display* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;

        const Window root = DefaultRootWindow (display);
        XWarpPointer (display, None, root, 0, 0, 0, 0, p.x, p.y);

        Window target = root, child = None;
        int x = p.x, y = p.y;
        while (XTranslateCoordinates (display, root, target, p.x, p.y, &x, &y, &child) && child != None)
            target = child;

        // Each event a time of its own: a slider takes two wheel events with one time for one.
        static Time eventTime = 1000;

        for (const int type : { ButtonPress, ButtonRelease })
        {
            XEvent event {};
            eventTime += 100;
            event.xbutton = { type, 0, True, display, target, root, None, eventTime, x, y, p.x, p.y,
                              type == ButtonRelease ? (unsigned) (Button1Mask << (button - Button1)) : 0u, button, True };
            XSendEvent (display, target, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        }

        XCloseDisplay (display);
    }

    // Moves the pointer through a connection of its own, sent at once: the X server then sends
    // the windows it leaves and enters their crossing and motion events.
    inline void movePointer (juce::Point<int> p)
    {
        if (Display* display = XOpenDisplay (nullptr))
        {
            XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, p.x, p.y);
            XSync (display, False);
            XCloseDisplay (display);
        }
    }
}
