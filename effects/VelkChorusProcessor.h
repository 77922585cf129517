#pragma once

#include "effects/LfoStereoEffect.h"
#include "effects/SweptDelayCore.h"

// Effect type 5, "Chorus": per channel a 100 ms line read at 7 ms plus an LFO sweep of up to
// 15 ms, a low-passed input and high-passed feedback (SweptDelayCore).
// Controls: knob 1 rate (0.15 to 0.75 Hz), 2 Mod (sweep depth), 3 FB, 4 Gain, 5 D/W;
// button 1 Width (on after a reset).
class VelkChorusProcessor : public LfoStereoEffect<SweptDelayCore>
{
public:
    VelkChorusProcessor();
    ~VelkChorusProcessor() override;

private:
    std::unique_ptr<SweptDelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void resetControls() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkChorusProcessor)
};
