#pragma once

#include "effects/LfoStereoEffect.h"
#include "effects/SweptDelayCore.h"

// Effect type 8, "Comb Filter": per channel a delay swept by the LFO between 10 % and 100 % of
// a set time (3 to 30 ms), with high feedback through a soft saturation and a high-pass
// (SweptDelayCore). No "Gain" knob.
// Controls: knob 1 rate (0.05 to 20 Hz), 2 Mod (0.2 to 1), 3 Delay, 4 FB (0.5 to 0.995), 5 D/W;
// button 1 Width.
class VelkCombProcessor : public LfoStereoEffect<SweptDelayCore>
{
public:
    VelkCombProcessor();
    ~VelkCombProcessor() override;

private:
    std::unique_ptr<SweptDelayCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void resetControls() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCombProcessor)
};
