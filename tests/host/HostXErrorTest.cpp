#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>
#include "GuiTestHelpers.h"
#include "HostHarness.h"
#include "PlugViewHost.h"
#include "TestHelpers.h"
#include "XScreen.h"

// Inside a host, an X error of the plug-in's own connection would go to the host's error handler,
// which Xlib keeps for the whole process; GTK's, like most Linux hosts', ends the program on an
// error it did not trap itself. Any request of the plug-in can meet a window that another client
// (the host, a window manager) has just destroyed. None of the plug-in's errors may reach the
// host's handler, whichever request met the window and whichever way the host's thread entered
// the plug-in; the host's own errors still must, every one.
namespace
{
    using velktest::movePointer;
    using velktest::pressOnScreen;
    using velktest::shownOnScreen;

    // Every X error that reaches the process's handler, as a host's handler sees it. Errors of the
    // connections the test names as the host's own are counted apart; every other one is the
    // plug-in's (the test's own helpers make no failing requests).
    class ScopedXErrorWatch
    {
    public:
        ScopedXErrorWatch()
        {
            for (auto& d : hostDisplays)
                d = nullptr;
            errors = hostErrors = lastError = lastRequest = 0;
            previous = XSetErrorHandler (record);
        }

        ~ScopedXErrorWatch() { XSetErrorHandler (previous); }

        void treatAsTheHosts (Display* display)
        {
            for (auto& d : hostDisplays)
                if (Display* none = nullptr; d.compare_exchange_strong (none, display))
                    return;
            ADD_FAILURE() << "too many host connections";
        }

        int count() const { return errors; }
        int hostCount() const { return hostErrors; }
        juce::String last() const
        {
            return "error code " + juce::String (lastError.load()) + " on request code " + juce::String (lastRequest.load());
        }

    private:
        static int record (Display* display, XErrorEvent* event)
        {
            for (auto& d : hostDisplays)
                if (d == display)
                {
                    ++hostErrors;
                    return 0;
                }

            ++errors;
            lastError = event->error_code;
            lastRequest = event->request_code;
            return 0;
        }

        static inline std::atomic<Display*> hostDisplays[8] {};
        static inline std::atomic<int> errors { 0 }, hostErrors { 0 }, lastError { 0 }, lastRequest { 0 };
        XErrorHandler previous = nullptr;
    };

    // A top-level window of the host's own, at the view's default size, made through a connection
    // of its own as a GTK host makes its windows. A window manager frames it near topLeft.
    struct NativeHostWindow
    {
        explicit NativeHostWindow (juce::Point<int> topLeft)
        {
            display = XOpenDisplay (nullptr);
            if (display == nullptr)
                return;

            XSetWindowAttributes attributes {};
            attributes.background_pixel = BlackPixel (display, DefaultScreen (display));
            window = XCreateWindow (display, DefaultRootWindow (display), topLeft.x, topLeft.y, 943, 589, 0,
                                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);

            XSizeHints hints {};
            hints.flags = USPosition | USSize;
            hints.x = topLeft.x;
            hints.y = topLeft.y;
            hints.width = 943;
            hints.height = 589;
            XSetWMNormalHints (display, window, &hints);

            XMapRaised (display, window);
            XSync (display, False);
        }

        // Where the window lies on the screen, as the X server has it now (a window manager maps
        // and places it in its own time); its last place once it is destroyed.
        juce::Rectangle<int> area()
        {
            int x = 0, y = 0;
            Window child = 0;
            if (window != 0 && XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child))
                lastArea = { x, y, 943, 589 };
            return lastArea;
        }

        ~NativeHostWindow()
        {
            if (display != nullptr)
            {
                destroy();
                XCloseDisplay (display);
            }
        }

        void destroy()
        {
            if (window != 0)
                XDestroyWindow (display, std::exchange (window, 0));
            XSync (display, False);
        }

        // The plug-in's window embedded in this one.
        Window embedded() const
        {
            Window root = 0, parent = 0, found = 0, *children = nullptr;
            unsigned int count = 0;
            if (XQueryTree (display, window, &root, &parent, &children, &count) && count > 0)
                found = children[0];
            if (children != nullptr)
                XFree (children);
            return found;
        }

        juce::Rectangle<int> lastArea;
        Display* display = nullptr;
        Window window = 0;
    };

    // Another X client, on a thread with a connection of its own: a fixed number of steps, each
    // waited for by the X server before the next. Done also when it could not connect.
    class OtherClient
    {
    public:
        OtherClient (int count, std::function<void (Display*, int)> step)
            : thread ([this, count, step = std::move (step)]
              {
                  if (Display* display = XOpenDisplay (nullptr))
                  {
                      for (int i = 0; i < count; ++i, ++steps)
                      {
                          step (display, i);
                          XSync (display, False);
                      }

                      XCloseDisplay (display);
                  }

                  finished = true;
              })
        {
        }

        ~OtherClient() { thread.join(); }

        int numSteps() const { return steps; }

        // Moves the pointer through at (0), at (1), ..., serving the message loop between moves, until
        // the other client has taken all its steps.
        void movePointerUntilDone (const std::function<juce::Point<int> (int)>& at) const
        {
            for (int i = 0; ! finished; ++i)
            {
                movePointer (at (i));
                velktest::pumpMessages (1);
            }
        }

    private:
        std::atomic<int> steps { 0 };
        std::atomic<bool> finished { false };
        std::thread thread;
    };

    // Small windows of another client appear at a point on top of everything and are destroyed at
    // once, as a window manager's frames and a host's windows come and go.
    OtherClient windowsComingAndGoing (juce::Point<int> at, int count)
    {
        return OtherClient (count, [at] (Display* display, int i)
        {
            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            attributes.background_pixel = 0x00c000;
            const Window w = XCreateWindow (display, DefaultRootWindow (display), at.x - 6 + i % 5, at.y - 6 + i % 3, 12, 12,
                                            0, CopyFromParent, InputOutput, CopyFromParent,
                                            CWOverrideRedirect | CWBackPixel, &attributes);
            XMapRaised (display, w);
            XSync (display, False);
            XDestroyWindow (display, w);
        });
    }
}

// The overlap walk asks the X server about windows of other clients, which can be destroyed
// between two of its requests. None of the plug-in's requests may raise an error that reaches
// the host's handler, also while views close and open; a walk that met a vanished window falls
// back to the plug-in's own order, and the view the X server shows still takes the wheel. Both
// views lie in one window of the host, so the host's own windows never overlap and every walk is
// the plug-in's. Xvfb runs no window manager, so the window manager's WM_STATE atom may not exist.
TEST (HostEditor, WindowsOfOtherClientsVanishingOverTheViewsRaiseNoXError)
{
    const velktest::ScopedPointerPosition pointer;
    velktest::ScopedTempHome home;
    auto first = velkhost::load(), second = velkhost::load();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    juce::Component hostWindow;
    hostWindow.setBounds (40, 40, 943 + 220, 589);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);

    const ScopedXErrorWatch watch;
    std::unique_ptr<juce::AudioProcessorEditor> firstView (first->createEditorIfNeeded()), secondView;
    ASSERT_NE (firstView, nullptr);
    hostWindow.addAndMakeVisible (*firstView);
    ASSERT_TRUE (velktest::pumpUntil ([&] { return shownOnScreen (*firstView); })) << "the first view was not painted";

    // the second view one band to the right of the first, over most of it, and on top as the X
    // server stacks them: it opened last
    const auto openSecond = [&]
    {
        secondView.reset (second->createEditorIfNeeded());
        ASSERT_NE (secondView, nullptr);
        secondView->setTopLeftPosition (220, 0);
        hostWindow.addAndMakeVisible (*secondView);
        ASSERT_TRUE (velktest::pumpUntil ([&] { return shownOnScreen (*secondView); })) << "the second view was not painted";
    };
    ASSERT_NO_FATAL_FAILURE (openSecond());

    // the pointer crosses the overlap around the other client's windows, entering and leaving them
    const auto knob = firstView->getScreenPosition() + juce::Point<int> (419, 82);
    const auto crossWhileWindowsComeAndGo = [&] (int count)
    {
        const auto churn = windowsComingAndGoing (knob + juce::Point<int> (0, 40), count);
        churn.movePointerUntilDone ([&] (int i) { return knob + juce::Point<int> ((i % 7) * 3 - 9, 40 + (i % 5) * 3 - 6); });
        EXPECT_EQ (churn.numSteps(), count);
    };

    crossWhileWindowsComeAndGo (3000);
    EXPECT_EQ (watch.count(), 0) << watch.last();

    // closed and opened again, as a user does in a host, with the other client still busy
    for (int cycle = 0; cycle < 3; ++cycle)
    {
        secondView.reset();
        crossWhileWindowsComeAndGo (300);
        ASSERT_NO_FATAL_FAILURE (openSecond());
        crossWhileWindowsComeAndGo (300);
    }

    EXPECT_EQ (watch.count(), 0) << watch.last();

    // the wheel still turns the knob of the view the X server shows
    auto firstMidOutput = velkhost::ownParameters (*first)[velkhost::bandOutputRow (1)];
    auto secondLowOutput = velkhost::ownParameters (*second)[velkhost::bandOutputRow (0)];
    const auto before = std::make_pair (firstMidOutput->getValue(), secondLowOutput->getValue());
    pressOnScreen (knob, Button4);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return std::make_pair (firstMidOutput->getValue(), secondLowOutput->getValue()) != before; }))
        << "the wheel changed nothing";
    velktest::pumpMessages (50);
    EXPECT_EQ (firstMidOutput->getValue(), before.first);
    EXPECT_NEAR (secondLowOutput->getValue(), 0.5293f, 0.001f);

    secondView.reset();
    firstView.reset();
    velktest::pumpMessages (100);
    EXPECT_EQ (watch.count(), 0) << watch.last();
}

// The host destroys its window, and the view's window inside it with it, keeps running its loop
// while the plug-in repaints and asks about the window, and calls removed() only then; with the
// host's run loop serving the plug-in, and with none, where the plug-in serves itself on a thread
// of its own. The host's own requests on the destroyed window still raise their errors at the
// host, exactly.
TEST (HostEditor, AHostWindowDestroyedBeforeRemovedRaisesNoXErrorOfThePlugIn)
{
    const velktest::ScopedPointerPosition pointer;
    velktest::ScopedTempHome home;
    auto instance = velkhost::load();
    ASSERT_NE (instance, nullptr);
    auto params = velkhost::ownParameters (*instance);

    ScopedXErrorWatch watch;
    int hostErrorsExpected = 0;

    for (int cycle = 0; cycle < 4; ++cycle)
    {
        const bool hostRunLoop = cycle < 2;
        SCOPED_TRACE (hostRunLoop ? "the host's run loop" : "no run loop");
        NativeHostWindow hostWindow ({ 40, 40 });
        ASSERT_NE (hostWindow.window, 0u);
        watch.treatAsTheHosts (hostWindow.display);

        const int errorsBefore = watch.count();
        velkhost::PlugViewHost view (*instance, hostWindow.window, hostRunLoop);
        ASSERT_TRUE (view.isOpen());
        ASSERT_TRUE (velktest::pumpUntil ([&] { return shownOnScreen (hostWindow.area()); }, 60000)) << "the view was not painted";

        const auto gone = hostWindow.window;
        hostWindow.destroy();

        // the host's loop goes on: it changes knobs the view shows, the pointer crosses where the
        // view was, and the plug-in's timers and repaints run
        for (int step = 0; step < 40; ++step)
        {
            params[velkhost::bandOutputRow (step % 3)]->setValueNotifyingHost ((float) (step % 7) / 6.0f);
            movePointer (hostWindow.area().getPosition() + juce::Point<int> (300 + 10 * (step % 20), 80 + 5 * (step % 9)));
            velktest::pumpMessages (10);
        }

        // one request of the host's own on its destroyed window
        XWindowAttributes attributes {};
        EXPECT_EQ (XGetWindowAttributes (hostWindow.display, gone, &attributes), 0);
        EXPECT_EQ (watch.hostCount(), ++hostErrorsExpected);

        view.remove();
        velktest::pumpMessages (50);
        EXPECT_EQ (watch.count(), errorsBefore) << watch.last();
    }

    velktest::pumpMessages (100);
    EXPECT_EQ (watch.count(), 0) << watch.last();
    EXPECT_EQ (watch.hostCount(), hostErrorsExpected);
}

namespace
{
    // Another X client moves the focus between the views and the deepest of a stack of windows of
    // its own, which it destroys right after, and tells each view as an XEmbed host does when the
    // view gains or loses the focus. A view that hears of a focus change asks the X server which
    // window has the focus and walks up from it: through the other client's windows, which can be
    // gone between two of its requests.
    OtherClient focusMovingThroughVanishingWindows (std::vector<Window> views, int count)
    {
        return OtherClient (count, [views] (Display* display, int i)
        {
            const auto tell = [&] (Window view, long message)
            {
                XEvent event {};
                event.xclient.type = ClientMessage;
                event.xclient.window = view;
                event.xclient.message_type = XInternAtom (display, "_XEMBED", False);
                event.xclient.format = 32;
                event.xclient.data.l[0] = CurrentTime;
                event.xclient.data.l[1] = message;
                XSendEvent (display, view, False, NoEventMask, &event);
            };
            constexpr long focusIn = 4, focusOut = 5;

            const Window view = views[(size_t) i % views.size()];
            XSetInputFocus (display, view, RevertToParent, CurrentTime);
            tell (view, focusIn);
            XSync (display, False);

            XSetWindowAttributes attributes {};
            attributes.override_redirect = True;
            const Window top = XCreateWindow (display, DefaultRootWindow (display), i % 40, 0, 4, 4, 0, CopyFromParent,
                                              InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
            Window deepest = top;
            for (int level = 0; level < 48; ++level)
            {
                deepest = XCreateWindow (display, deepest, 0, 0, 4, 4, 0, CopyFromParent, InputOutput, CopyFromParent, 0, nullptr);
                XMapWindow (display, deepest);
            }
            XMapRaised (display, top);
            XSync (display, False);

            XSetInputFocus (display, deepest, RevertToParent, CurrentTime);
            tell (view, focusOut);
            XSync (display, False);

            // gone after a varying number of round trips, so that now and then it goes while a view
            // walks up from the deepest one
            for (int trip = 0; trip < i % 24; ++trip)
                XSync (display, False);

            XDestroyWindow (display, top);
        });
    }
}

// Two views in windows of the host, overlapping, and the focus moving between them and windows of
// another client that vanish while it moves: no error of the plug-in's walks reaches the host.
TEST (HostEditor, FocusMovingThroughVanishingWindowsOfAnotherClientRaisesNoXErrorOfThePlugIn)
{
    const velktest::ScopedPointerPosition pointer;
    velktest::ScopedTempHome home;
    auto first = velkhost::load(), second = velkhost::load();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    ScopedXErrorWatch watch;
    NativeHostWindow firstWindow ({ 40, 40 }), secondWindow ({ 260, 80 });
    ASSERT_NE (firstWindow.window, 0u);
    ASSERT_NE (secondWindow.window, 0u);
    watch.treatAsTheHosts (firstWindow.display);
    watch.treatAsTheHosts (secondWindow.display);

    velkhost::PlugViewHost firstView (*first, firstWindow.window), secondView (*second, secondWindow.window);
    ASSERT_TRUE (firstView.isOpen());
    ASSERT_TRUE (secondView.isOpen());
    ASSERT_TRUE (velktest::pumpUntil ([&] { return shownOnScreen (firstWindow.area()) && shownOnScreen (secondWindow.area()); }, 60000))
        << "the views were not painted";

    const std::vector<Window> views { firstWindow.embedded(), secondWindow.embedded() };
    ASSERT_NE (views[0], 0u);
    ASSERT_NE (views[1], 0u);

    {
        const auto churn = focusMovingThroughVanishingWindows (views, 1500);
        churn.movePointerUntilDone ([] (int i) { return juce::Point<int> (300 + (i % 11) * 5, 200 + (i % 7) * 5); });
        EXPECT_EQ (churn.numSteps(), 1500);
    }

    velktest::pumpMessages (100);
    EXPECT_EQ (watch.count(), 0) << watch.last();
    EXPECT_EQ (watch.hostCount(), 0);
}
