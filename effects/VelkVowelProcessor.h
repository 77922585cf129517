#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/Lfo.h"
#include "effects/VowelCore.h"

// Effect type 12, "Formant": each channel through the three formant band-passes of a vowel,
// the vowel chosen by a knob and moved by a slow LFO (0.05 Hz .. 8 Hz).
// Controls: knob 1 LFO rate, 2 LFO depth, 3 vowel, 4 gain, 5 dry/wet; button 1 width (the right
// channel's LFO half a cycle ahead).
class VelkVowelProcessor : public VelkFxProcessorBase
{
public:
    VelkVowelProcessor();
    ~VelkVowelProcessor() override;

    void initialise() override;
    void prepareToPlay (double rate, int hostBlockSize) override;
    void reset() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

    void resizeWorkBuffers (int numSamples);

    // Knob 3: trunc(4 v), 0..4.
    static int vowelForKnob (float v) noexcept;

    VowelCore* getCore (int channel) const noexcept { return channel == 0 ? leftCore.get() : rightCore.get(); }
    const velk::LfoClock& getClock() const noexcept { return clock; }
    bool isWidthOn() const noexcept { return width; }

private:
    std::unique_ptr<VowelCore> leftCore, rightCore;
    velk::LfoClock clock;
    juce::AudioBuffer<float> phases { 2, 4096 };
    bool width = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVowelProcessor)
};
