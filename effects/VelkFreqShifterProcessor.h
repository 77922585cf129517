#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/FreqShifterCore.h"
#include "effects/Lfo.h"

// Effect type 13, "Freq Shifter": each channel through a quadrature allpass network and
// modulated by a 10 Hz .. 200 Hz sine, giving both sidebands of every input frequency.
// Controls: knob 1 shift (off at 0), 2 the right oscillator's phase offset (up to half a
// cycle), 3 feedback, 4 gain, 5 dry/wet; the buttons are not used.
class VelkFreqShifterProcessor : public VelkFxProcessorBase
{
public:
    VelkFreqShifterProcessor();
    ~VelkFreqShifterProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    void resizeWorkBuffers (int numSamples);

    FreqShifterCore* getCore (int channel) const noexcept { return channel == 0 ? leftCore.get() : rightCore.get(); }
    const velk::LfoClock& getClock() const noexcept { return clock; }
    float getPhaseOffset() const noexcept { return offsetOn ? phaseOffset : 0.0f; }

private:
    std::unique_ptr<FreqShifterCore> leftCore, rightCore;
    velk::LfoClock clock;
    juce::AudioBuffer<float> phases { 2, 4096 };
    float phaseOffset = 0.0f;
    bool offsetOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkFreqShifterProcessor)
};
