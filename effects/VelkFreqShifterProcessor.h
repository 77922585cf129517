#pragma once

#include "effects/LfoStereoEffect.h"
#include "effects/FreqShifterCore.h"

// Effect type 13, "Freq Shifter": each channel through a quadrature allpass network and
// modulated by a 10 Hz .. 200 Hz sine, giving both sidebands of every input frequency.
// Controls: knob 1 shift (off at 0), 2 the right oscillator's phase offset (up to half a
// cycle), 3 feedback, 4 gain, 5 dry/wet; the buttons are not used (no Width: the offset knob
// moves the right oscillator instead).
class VelkFreqShifterProcessor : public LfoStereoEffect<FreqShifterCore>
{
public:
    VelkFreqShifterProcessor();
    ~VelkFreqShifterProcessor() override;

    float getPhaseOffset() const noexcept { return offsetOn ? phaseOffset : 0.0f; }

private:
    std::unique_ptr<FreqShifterCore> createCore (int channel, float rate) const override;
    void setControl (int index, float value) override;
    void resetControls() override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    float phaseOffset = 0.0f;
    bool offsetOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkFreqShifterProcessor)
};
