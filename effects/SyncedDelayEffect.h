#pragma once

#include "effects/StereoCoreEffect.h"
#include "effects/DelayTime.h"

// The frame of the five delays, the only effects that read the host tempo: at the start of every
// block a new host tempo re-times the cores (Core::setTempo, in beats per minute).
template <typename Core, int numCores = 2>
class SyncedDelayEffect : public StereoCoreEffect<Core, numCores>
{
protected:
    void startBlock() override
    {
        if (velk::followHostTempo (*this))
            this->forEachCore ([bpm = this->tempo] (Core& core) { core.setTempo (bpm); });
    }
};
