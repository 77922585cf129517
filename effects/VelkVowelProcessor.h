#pragma once

#include "effects/LfoStereoEffect.h"
#include "effects/VowelCore.h"

// Effect type 12, "Formant": each channel through the three formant band-passes of a vowel,
// the vowel chosen by a knob and moved by a slow LFO (0.05 Hz .. 8 Hz).
// Controls: knob 1 LFO rate, 2 LFO depth, 3 vowel, 4 gain, 5 dry/wet; button 1 width (the right
// channel's LFO half a cycle ahead).
class VelkVowelProcessor : public LfoStereoEffect<VowelCore>
{
public:
    VelkVowelProcessor();
    ~VelkVowelProcessor() override;

    // Knob 3: trunc(4 v), 0..4.
    static int vowelForKnob (float v) noexcept;

private:
    std::unique_ptr<VowelCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVowelProcessor)
};
