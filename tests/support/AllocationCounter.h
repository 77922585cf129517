#pragma once

#include <cstddef>

// Heap accounting for a test or benchmark program. AllocationCounter.cpp replaces the C heap
// functions (malloc, calloc, realloc, free and the aligned forms) for the whole process and
// forwards them to the C library, so it sees operator new as well as JUCE's HeapBlock, which
// allocates with malloc directly. Link that file into one program only, and never into a
// sanitizer build (the sanitizer replaces the same functions).
namespace velkalloc
{
    // Bytes held on the heap by the whole process right now (usable sizes, every thread).
    long long liveBytes() noexcept;

    // Counts allocations made on the calling thread while it lives; nests.
    class ScopedThreadCounter
    {
    public:
        ScopedThreadCounter() noexcept;
        ~ScopedThreadCounter();

        // Allocations (malloc, calloc, a realloc that moves or grows, aligned forms) so far.
        long long count() const noexcept;

        // Writes the call stack of the first counted allocation to standard error.
        void printFirstStack() const;

    private:
        long long startCount;
        bool wasArmed;
    };
}
