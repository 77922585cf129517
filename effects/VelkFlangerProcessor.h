#pragma once

#include "effects/LfoStereoEffect.h"
#include "effects/SweptDelayCore.h"

// Effect type 6, "Flanger": per channel a short delay (2 ms, plus up to 8 ms that "Mod" takes
// away, plus an LFO sweep of up to 7 ms) with strong high-passed feedback (SweptDelayCore).
// Controls: knob 1 rate (0.05 to 10 Hz), 2 Mod, 3 FB (0.2 to 0.97), 4 Gain, 5 D/W;
// button 1 Width.
class VelkFlangerProcessor : public LfoStereoEffect<SweptDelayCore>
{
public:
    VelkFlangerProcessor();
    ~VelkFlangerProcessor() override;

private:
    std::unique_ptr<SweptDelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void resetControls() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkFlangerProcessor)
};
