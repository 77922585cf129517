#pragma once

#include "effects/StereoCoreEffect.h"
#include "effects/ReverbCore.h"

// Effect type 4, "Reverb": a stereo plate reverb on the mono sum, its wet pair added to the
// untouched dry signal.
// Controls: knob 1 pre-delay (1 ms .. 500 ms), 2 decay, 3 high damping (1900 Hz .. 800 Hz),
// 4 wet level; knob 5 and the buttons are not used.
class VelkReverbProcessor : public StereoCoreEffect<ReverbCore, 1>
{
public:
    VelkReverbProcessor();
    ~VelkReverbProcessor() override;

private:
    std::unique_ptr<ReverbCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkReverbProcessor)
};
