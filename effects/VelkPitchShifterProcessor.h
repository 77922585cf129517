#pragma once

#include "effects/StereoEffect.h"
#include "effects/PitchShifterEngine.h"

// Effect type 14, "Pitch Shifter": up to an octave up or down, the same ratio at every host rate.
// Controls: knob 1 shift, 2 the right voice's extra shift (x1 .. x1.3), 3 gain, 4 dry/wet;
// button 1 detune (a narrow range), button 2 downward.
class VelkPitchShifterProcessor : public StereoEffect
{
public:
    VelkPitchShifterProcessor();
    ~VelkPitchShifterProcessor() override;

    // Switching away silences the lines, so a re-selected shifter does not replay old audio; the
    // controls and the sawtooths carry on.
    void reset() override { engine.clearLines(); }

    PitchShifterEngine& getEngine() noexcept { return engine; }

private:
    // The engine is a member running at its fixed reference rate: initialise and a new host
    // rate only end its glides.
    void createCores() override;
    bool hasCores() const noexcept override { return initialised; }
    void sampleRateChanged() override { engine.setRampLengths(); }
    void resizeBuffers (int numSamples) override { engine.resizeBuffers (numSamples); }
    void setControl (int index, float value) override;
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override;

    PitchShifterEngine engine;
    bool initialised = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkPitchShifterProcessor)
};
