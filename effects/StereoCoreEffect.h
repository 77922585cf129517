#pragma once

#include <array>
#include <memory>
#include "effects/StereoEffect.h"

// A StereoEffect that owns its cores: a left and a right core, each processing one channel
// (numCores 2), or one core that processes both channels (numCores 1). The cores are created by
// initialise, get every new rate, buffer size and reset, and through forEachCore the same
// control values, the left core first.
// A Core provides setSampleRate (float), resizeBuffers (int: work buffers of exactly that many
// samples, cleared) and reset. The effect says how a core is built (createCore), what its
// controls do (setControl), how a block runs through the cores (processCores) and which controls
// a reset puts back (resetControls).
template <typename Core, int numCores = 2>
class StereoCoreEffect : public StereoEffect
{
    static_assert (numCores == 1 || numCores == 2);

public:
    using StereoEffect::StereoEffect;

    // Switching away: each core's reset, then the effect's controls back to their fixed values.
    void reset() override
    {
        if (! hasCores())
            return;

        forEachCore ([] (Core& core) { core.reset(); });
        resetControls();
    }

    // The core of a channel, or the one core of a linked effect; null before initialise.
    Core* getCore (int channel = 0) const noexcept { return cores[numCores == 2 && channel != 0 ? 1u : 0u].get(); }

protected:
    // A core for a channel (0 left, 1 right; 0 for the one core of a linked effect) at a rate.
    virtual std::unique_ptr<Core> createCore (int channel, float rate) const = 0;

    // Puts back the controls that a reset fixes, after the cores' own reset; none by default.
    virtual void resetControls() {}

    void createCores() override
    {
        for (auto& core : cores)
            core.reset();

        for (int channel = 0; channel < numCores; ++channel)
            cores[(size_t) channel] = createCore (channel, sampleRate);
    }

    bool hasCores() const noexcept override
    {
        for (const auto& core : cores)
            if (core == nullptr)
                return false;

        return true;
    }

    void sampleRateChanged() override
    {
        if (hasCores())
            forEachCore ([rate = sampleRate] (Core& core) { core.setSampleRate (rate); });
    }

    void resizeBuffers (int numSamples) override
    {
        if (hasCores())
            forEachCore ([numSamples] (Core& core) { core.resizeBuffers (numSamples); });
    }

    // Calls a function with each core, left first; the cores must exist.
    template <typename Function>
    void forEachCore (Function&& function)
    {
        for (auto& core : cores)
            function (*core);
    }

private:
    std::array<std::unique_ptr<Core>, (size_t) numCores> cores;
};
