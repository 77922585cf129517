#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <algorithm>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>
#include "HostHarness.h"
#include "Vst3ProcessCalls.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

// The bundle's view in a window of this program (or a native window the test made), called the
// way a host calls it, without JUCE's hosting in between (which always asks checkSizeConstraint
// before onSize). The view comes from an edit controller of our own, connected to the component of
// an instance loaded through JUCE's hosting; the plug-in's messages are served from this program's
// message loop, as a host's run loop serves them.
namespace velkhost
{
    class PlugViewHost final : private Steinberg::IPlugFrame,
                               private Steinberg::Linux::IRunLoop
    {
    public:
        // In a window of this program's JUCE at topLeft, sized as the view asks. The instance must
        // have no editor open: the plug-in gives one view at a time.
        PlugViewHost (juce::AudioPluginInstance& instance, juce::Point<int> topLeft)
        {
            if (! createView (instance))
                return;

            Steinberg::ViewRect size;
            view->getSize (&size);
            window.setBounds (topLeft.x, topLeft.y, size.getWidth(), size.getHeight());
            window.addToDesktop (0);
            window.setVisible (true);

            if (auto* peer = window.getPeer())
                attach (peer->getNativeHandle());
        }

        // In a native window the test made through a connection of its own, as GTK hosts make theirs.
        // A host that offers no run loop leaves the plug-in to serve its messages on a thread of its own.
        PlugViewHost (juce::AudioPluginInstance& instance, unsigned long parentWindow, bool offerRunLoop = true)
            : withRunLoop (offerRunLoop)
        {
            if (createView (instance))
                attach ((void*) (juce::pointer_sized_int) parentWindow);
        }

        ~PlugViewHost()
        {
            if (view != nullptr)
            {
                remove();
                view->setFrame (nullptr);
                view->release();
            }

            if (controllerPoint != nullptr)
            {
                controllerPoint->disconnect (componentPoint);
                controllerPoint->release();
            }

            if (componentPoint != nullptr)
                componentPoint->release();

            if (controller != nullptr)
            {
                controller->terminate();
                controller->release();
            }

            for (const auto& entry : handlers)
                juce::LinuxEventLoop::unregisterFdCallback (entry.first);

            if (module != nullptr)
                dlclose (module);
        }

        bool isOpen() const { return attached; }

        // The view's removed(), once; the destructor calls it unless the test did.
        void remove()
        {
            if (std::exchange (attached, false))
                view->removed();
        }

        // As a window manager resizes the host's window and the host then tells the view, with
        // no checkSizeConstraint first (Ardour does this).
        bool resizeTo (int width, int height)
        {
            window.setSize (width, height);
            Steinberg::ViewRect rect (0, 0, width, height);
            return view != nullptr && view->onSize (&rect) == Steinberg::kResultOk;
        }

        void setTopLeftPosition (juce::Point<int> p) { window.setTopLeftPosition (p); }
        juce::Rectangle<int> getScreenBounds() const { return window.getScreenBounds(); }

    private:
        // A view from an edit controller of our own, connected to the instance's component.
        bool createView (juce::AudioPluginInstance& instance)
        {
            auto* component = velkvst3::componentOf (instance);
            if (component == nullptr)
                return false;

            // The bundle is loaded already: this only finds it.
            const auto so = bundle().getChildFile ("Contents/x86_64-linux/VELK-VORNIX.so");
            module = dlopen (so.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
            auto getFactory = module != nullptr ? (Steinberg::IPluginFactory* (*)()) dlsym (module, "GetPluginFactory") : nullptr;
            auto* factory = getFactory != nullptr ? getFactory() : nullptr;
            if (factory == nullptr)
                return false;

            Steinberg::TUID controllerId {};
            void* created = nullptr;
            if (component->getControllerClassId (controllerId) == Steinberg::kResultOk
                && factory->createInstance (controllerId, Steinberg::Vst::IEditController::iid, &created) == Steinberg::kResultOk)
                controller = static_cast<Steinberg::Vst::IEditController*> (created);
            factory->release();

            if (controller == nullptr || controller->initialize (nullptr) != Steinberg::kResultOk)
                return false;

            component->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &componentPoint);
            controller->queryInterface (Steinberg::Vst::IConnectionPoint::iid, (void**) &controllerPoint);
            if (componentPoint == nullptr || controllerPoint == nullptr
                || controllerPoint->connect (componentPoint) != Steinberg::kResultOk)
                return false;

            view = controller->createView (Steinberg::Vst::ViewType::kEditor);
            return view != nullptr;
        }

        void attach (void* parent)
        {
            view->setFrame (this);
            attached = view->attached (parent, Steinberg::kPlatformTypeX11EmbedWindowID) == Steinberg::kResultOk;
        }

        struct Window final : juce::Component
        {
            Window() { setOpaque (true); }
            void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
        };

        struct TimerCaller final : private juce::Timer
        {
            TimerCaller (Steinberg::Linux::ITimerHandler* h, int interval) : handler (h) { startTimer (interval); }
            ~TimerCaller() override { stopTimer(); }
            void timerCallback() override { handler->onTimer(); }
            Steinberg::Linux::ITimerHandler* handler;
        };

        // IPlugFrame: the window keeps the size the test gives it, as a host that ignores the
        // plug-in's wishes would.
        Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView*, Steinberg::ViewRect*) override
        {
            return Steinberg::kResultTrue;
        }

        // IRunLoop: the plug-in's descriptors and timers, served from this program's message loop.
        Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                            Steinberg::Linux::FileDescriptor fd) override
        {
            if (handler == nullptr)
                return Steinberg::kInvalidArgument;

            auto& list = handlers[fd];
            if (list.empty())
                juce::LinuxEventLoop::registerFdCallback (fd, [this] (int d)
                {
                    for (auto* h : std::vector<Steinberg::Linux::IEventHandler*> (handlers[d]))
                        h->onFDIsSet (d);
                });
            list.push_back (handler);
            return Steinberg::kResultTrue;
        }

        Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override
        {
            for (auto it = handlers.begin(); it != handlers.end();)
            {
                auto& list = it->second;
                list.erase (std::remove (list.begin(), list.end(), handler), list.end());
                if (list.empty())
                {
                    juce::LinuxEventLoop::unregisterFdCallback (it->first);
                    it = handlers.erase (it);
                }
                else
                {
                    ++it;
                }
            }
            return Steinberg::kResultTrue;
        }

        Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                     Steinberg::Linux::TimerInterval milliseconds) override
        {
            if (handler == nullptr || milliseconds == 0)
                return Steinberg::kInvalidArgument;
            timers.push_back (std::make_unique<TimerCaller> (handler, (int) milliseconds));
            return Steinberg::kResultTrue;
        }

        Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override
        {
            timers.erase (std::remove_if (timers.begin(), timers.end(), [handler] (const auto& t) { return t->handler == handler; }),
                          timers.end());
            return Steinberg::kResultTrue;
        }

        // Both interfaces on one object that lives as long as the view.
        Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
        {
            if (withRunLoop && Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Linux::IRunLoop::iid))
                *obj = static_cast<Steinberg::Linux::IRunLoop*> (this);
            else if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::IPlugFrame::iid)
                     || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
                *obj = static_cast<Steinberg::IPlugFrame*> (this);
            else
            {
                *obj = nullptr;
                return Steinberg::kNoInterface;
            }
            return Steinberg::kResultOk;
        }

        Steinberg::uint32 PLUGIN_API addRef() override { return 1000; }
        Steinberg::uint32 PLUGIN_API release() override { return 1000; }

        const bool withRunLoop = true;
        void* module = nullptr;
        Steinberg::Vst::IEditController* controller = nullptr;
        Steinberg::Vst::IConnectionPoint* componentPoint = nullptr;
        Steinberg::Vst::IConnectionPoint* controllerPoint = nullptr;
        Steinberg::IPlugView* view = nullptr;
        bool attached = false;
        Window window;
        std::map<int, std::vector<Steinberg::Linux::IEventHandler*>> handlers;
        std::vector<std::unique_ptr<TimerCaller>> timers;

        PlugViewHost (const PlugViewHost&) = delete;
        PlugViewHost& operator= (const PlugViewHost&) = delete;
    };
}
