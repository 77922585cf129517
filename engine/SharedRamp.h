#pragma once

#include <atomic>
#include "engine/LinearRamp.h"

// A LinearRamp whose target may be set from any thread (host automation on the audio thread,
// the editor or a state load on the message thread) while the audio thread advances it. The
// target travels in one atomic and reaches the ramp at the audio thread's next advance, so the
// ramp's own fields are only ever touched by the audio thread (or while audio is stopped).
struct SharedRamp
{
    LinearRamp ramp;
    std::atomic<float> pendingTarget { 0.0f };

    // Any thread.
    void setTarget (float v) noexcept { pendingTarget.store (v, std::memory_order_relaxed); }
    float getTarget() const noexcept { return pendingTarget.load (std::memory_order_relaxed); }

    // Audio thread, or while audio is stopped.
    void sync() noexcept { ramp.setTarget (pendingTarget.load (std::memory_order_relaxed)); }
    float next() noexcept { sync(); return ramp.next(); }
    bool isRunning() noexcept { sync(); return ramp.stepsLeft > 0; }

    // Ends a running ramp at its latest target.
    void setLength (int n) noexcept
    {
        sync();
        ramp.setLength (n);
    }
};
