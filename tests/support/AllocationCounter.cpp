/*
 * Replaces the C heap functions for the whole process and forwards each call to glibc's own
 * __libc_ entry points, so every block still comes from glibc. Every allocation and release
 * adjusts a process-wide byte total by the block's usable size, on every thread. An allocation is
 * also counted per thread, but only while a ScopedThreadCounter has armed that thread, and the
 * first counted one keeps its call stack. The inHook flag stops an allocation made inside
 * backtrace from being counted or starting another backtrace.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

// glibc's own entry points, which the replacements below forward to. Every block still comes
// from glibc's allocator, so malloc_usable_size and blocks freed elsewhere stay consistent.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
    void* __libc_memalign (size_t, size_t);
    void* __libc_valloc (size_t);
    void* __libc_pvalloc (size_t);
}

namespace
{
    constexpr int maxFrames = 48;

    std::atomic<long long> live { 0 };

    // Plain thread-locals with constant initialisers: reading them never allocates.
    thread_local bool armed = false;
    thread_local bool inHook = false;
    thread_local long long threadAllocations = 0;
    thread_local void* firstStack[maxFrames];
    thread_local int firstStackDepth = 0;

    void noteAllocation (void* p) noexcept
    {
        if (p == nullptr)
            return;

        // The live total is updated before the armed check, so it covers every thread whether
        // counted or not.
        live.fetch_add ((long long) malloc_usable_size (p), std::memory_order_relaxed);

        if (! armed || inHook)
            return;

        inHook = true;

        ++threadAllocations;

        // Only the first counted allocation's stack is kept; the outermost counter clears the
        // depth so a new scope records afresh.
        if (firstStackDepth == 0)
            firstStackDepth = backtrace (firstStack, maxFrames);

        inHook = false;
    }

    void noteRelease (void* p) noexcept
    {
        if (p != nullptr)
            live.fetch_sub ((long long) malloc_usable_size (p), std::memory_order_relaxed);
    }

    // backtrace loads its unwinder on first use, which allocates: do that before anything counts.
    struct UnwinderPreload
    {
        UnwinderPreload()
        {
            void* frames[4];
            backtrace (frames, 4);
        }
    } unwinderPreload;
}

extern "C"
{
    void* malloc (size_t n) noexcept
    {
        void* p = __libc_malloc (n);
        noteAllocation (p);
        return p;
    }

    void* calloc (size_t count, size_t n) noexcept
    {
        void* p = __libc_calloc (count, n);
        noteAllocation (p);
        return p;
    }

    void* realloc (void* old, size_t n) noexcept
    {
        if (old == nullptr)
            return malloc (n);

        // Read before the call because the old block is gone once realloc moves it.
        const auto oldSize = malloc_usable_size (old);

        if (n == 0)
        {
            // glibc frees the block and returns null
            noteRelease (old);
            return __libc_realloc (old, n);
        }

        void* p = __libc_realloc (old, n);

        if (p != nullptr)
        {
            // The old size always leaves the total; a moved or larger block counts as an
            // allocation, while shrinking in place only swaps sizes, e.g. a block of usable size
            // 104 cut to 50 at the same address adds nothing to the count.
            live.fetch_sub ((long long) oldSize, std::memory_order_relaxed);

            // Growing asks the allocator for memory; shrinking in place does not.
            if (n > oldSize || p != old)
                noteAllocation (p);
            else
                live.fetch_add ((long long) malloc_usable_size (p), std::memory_order_relaxed);
        }

        return p;
    }

    void free (void* p) noexcept
    {
        noteRelease (p);
        __libc_free (p);
    }

    void* memalign (size_t alignment, size_t n) noexcept
    {
        void* p = __libc_memalign (alignment, n);
        noteAllocation (p);
        return p;
    }

    void* aligned_alloc (size_t alignment, size_t n) noexcept
    {
        // Goes through memalign, so the block is noted once, there.
        return memalign (alignment, n);
    }

    int posix_memalign (void** result, size_t alignment, size_t n) noexcept
    {
        // Needs a power of two that is a multiple of the pointer size: 24 passes 24 % 8 on a
        // 64-bit build, but 24 & 23 is 16, so it returns EINVAL.
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        void* p = memalign (alignment, n);

        if (p == nullptr)
            return ENOMEM;

        *result = p;
        return 0;
    }

    void* valloc (size_t n) noexcept
    {
        void* p = __libc_valloc (n);
        noteAllocation (p);
        return p;
    }

    void* pvalloc (size_t n) noexcept
    {
        void* p = __libc_pvalloc (n);
        noteAllocation (p);
        return p;
    }
}

namespace velkalloc
{
    long long liveBytes() noexcept { return live.load (std::memory_order_relaxed); }

    // Saving the start count and the outer armed state lets counters nest: count is the
    // difference, and the destructor restores the state.
    ScopedThreadCounter::ScopedThreadCounter() noexcept
        : startCount (threadAllocations), wasArmed (armed)
    {
        if (! wasArmed)
            firstStackDepth = 0;

        armed = true;
    }

    ScopedThreadCounter::~ScopedThreadCounter()
    {
        armed = wasArmed;
    }

    long long ScopedThreadCounter::count() const noexcept
    {
        return threadAllocations - startCount;
    }

    void ScopedThreadCounter::printFirstStack() const
    {
        if (firstStackDepth <= 0)
            return;

        static const char note[] = "First allocation (addresses as +0x...: addr2line -f -C -e <program> <offset>):\n";
        // Writes straight to the descriptor rather than through stdio.
        [[maybe_unused]] const auto written = write (STDERR_FILENO, note, sizeof (note) - 1);
        backtrace_symbols_fd (firstStack, firstStackDepth, STDERR_FILENO);
    }
}
