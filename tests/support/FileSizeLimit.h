#pragma once

#include <csignal>
#include <sys/resource.h>

namespace velktest
{
    // Makes every file write of this process fail beyond a few bytes while it exists, also for
    // root (who ignores file permissions): a way to see how a failed save behaves.
    class ScopedFileSizeLimit
    {
    public:
        explicit ScopedFileSizeLimit (rlim_t bytes)
        {
            oldHandler = std::signal (SIGXFSZ, SIG_IGN);
            getrlimit (RLIMIT_FSIZE, &oldLimit);
            auto limit = oldLimit;
            limit.rlim_cur = bytes;
            active = setrlimit (RLIMIT_FSIZE, &limit) == 0;
        }

        ~ScopedFileSizeLimit()
        {
            setrlimit (RLIMIT_FSIZE, &oldLimit);
            std::signal (SIGXFSZ, oldHandler);
        }

        bool active = false;

    private:
        rlimit oldLimit {};
        void (*oldHandler) (int) = nullptr;
    };
}
