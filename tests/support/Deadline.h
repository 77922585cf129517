#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace velktest
{
    // Ends the test program with a message when the scope is not left in time: a call that would
    // block for ever (opening a FIFO, reading a device) fails at once instead of holding up the
    // run until ctest's time-out.
    class ScopedDeadline
    {
    public:
        ScopedDeadline (std::string whatToName, int milliseconds)
            : what (std::move (whatToName)),
              watcher ([this, milliseconds]
              {
                  std::unique_lock<std::mutex> lock (mutex);

                  if (! left.wait_for (lock, std::chrono::milliseconds (milliseconds), [this] { return scopeLeft; }))
                  {
                      std::fprintf (stderr, "FAILED: %s did not return within %d ms\n", what.c_str(), milliseconds);
                      std::fflush (stderr);
                      std::_Exit (1);
                  }
              })
        {
        }

        ~ScopedDeadline()
        {
            {
                std::lock_guard<std::mutex> lock (mutex);
                scopeLeft = true;
            }

            left.notify_all();
            watcher.join();
        }

    private:
        std::string what;
        std::mutex mutex;
        std::condition_variable left;
        bool scopeLeft = false;
        std::thread watcher; // last: starts once the rest is built

        ScopedDeadline (const ScopedDeadline&) = delete;
        ScopedDeadline& operator= (const ScopedDeadline&) = delete;
    };
}
