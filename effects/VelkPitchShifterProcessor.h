#pragma once

#include "engine/VelkFxProcessorBase.h"
#include "effects/PitchShifterEngine.h"

// Effect type 14, "Pitch Shifter": up to an octave up or down, the same ratio at every host rate.
// Controls: knob 1 shift, 2 the right voice's extra shift (x1 .. x1.3), 3 gain, 4 dry/wet;
// button 1 detune (a narrow range), button 2 downward.
class VelkPitchShifterProcessor : public VelkFxProcessorBase
{
public:
    VelkPitchShifterProcessor();
    ~VelkPitchShifterProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;

    // Switching away leaves everything as it is: a re-selected shifter carries on.
    void reset() override {}

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    void resizeWorkBuffers (int numSamples) { engine.resizeBuffers (numSamples); }

    PitchShifterEngine& getEngine() noexcept { return engine; }

private:
    PitchShifterEngine engine;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkPitchShifterProcessor)
};
