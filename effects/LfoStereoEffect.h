#pragma once

#include "effects/StereoCoreEffect.h"
#include "effects/DynamicsDsp.h"
#include "effects/Lfo.h"
#include "effects/ModulationLaws.h"

// The frame of an effect whose left and right cores follow one LfoClock (Chorus, Flanger,
// Phaser, Comb Filter, Tremolo/Pan, Lofi, Formant, Freq Shifter): the clock with the effect's
// rate range, its phase buffer (4096 samples at first, then sized with the cores' buffers) and
// the "Width" button that puts the right channel half a cycle ahead.
//
// A Core provides, besides what StereoCoreEffect asks: process (samples in place, phases, n).
// A reset puts the cores back, then the effect's resetControls, then the rate knob to its value
// after a reset and Width to its default; the LFO phase runs on.
template <typename Core>
class LfoStereoEffect : public StereoCoreEffect<Core>
{
public:
    using EmptyBlocks = StereoEffect::EmptyBlocks;

    LfoStereoEffect (velk::modlaw::RateRange rates, bool widthAfterReset, float rateKnobAfterReset = 0.3f,
                     EmptyBlocks emptyBlockRule = EmptyBlocks::skip)
        : StereoCoreEffect<Core> (emptyBlockRule),
          rateRange (rates), defaultWidth (widthAfterReset), resetRateKnob (rateKnobAfterReset)
    {
    }

    void reset() override
    {
        if (! this->hasCores())
            return;

        StereoCoreEffect<Core>::reset();
        clock.setRate (resetRateKnob);
        width = defaultWidth;
    }

    const velk::LfoClock& getClock() const noexcept { return clock; }
    bool isWidthOn() const noexcept { return width; }

protected:
    void setUpAfterCores() override
    {
        clock.setRange (rateRange.minimum, rateRange.maximum);
        clock.setSampleRate (this->sampleRate);
        clock.setRate (0.3f);

        velk::resizeWorkBuffer (phases, 2, initialPhaseSamples);
        width = defaultWidth;
    }

    void sampleRateChanged() override
    {
        StereoCoreEffect<Core>::sampleRateChanged();
        clock.setSampleRate (this->sampleRate);
    }

    void resizeBuffers (int numSamples) override
    {
        StereoCoreEffect<Core>::resizeBuffers (numSamples);
        velk::resizeWorkBuffer (phases, 2, numSamples);
    }

    // Each channel's core with its phases: the right ones half a cycle ahead while Width is on.
    void processCores (juce::AudioBuffer<float>& buffer, int numSamples) override
    {
        float* leftPhases = phases.getWritePointer (0);
        const float* rightPhases = clock.fillPhases (leftPhases, phases.getWritePointer (1), numSamples, width);

        this->getCore (0)->process (buffer.getWritePointer (0), leftPhases, numSamples);
        this->getCore (1)->process (buffer.getWritePointer (1), rightPhases, numSamples);
    }

    // Knob 1 ("Rate") and button 1 ("Width"), the same in every effect of this frame that has
    // them. False for any other index.
    bool setRateOrWidth (int index, float value) noexcept
    {
        if (index == 0)
        {
            clock.setRate (velk::modlaw::knob (value));
            return true;
        }

        if (index == 5)
        {
            width = value > 0.0f;
            return true;
        }

        return false;
    }

    // Knobs 2 to 5 of the swept effects (Chorus, Flanger, Phaser): "Mod" (sweep depth), "FB"
    // through the effect's own law, "Gain" and "D/W", the same for both cores.
    void setSweepKnob (int index, float value, float (*feedbackLaw) (float))
    {
        const float v = velk::modlaw::knob (value);

        this->forEachCore ([index, v, feedbackLaw] (Core& core)
        {
            switch (index)
            {
                case 1: core.setDepthTarget (velk::modlaw::sweepDepth (v)); break;
                case 2: core.setFeedbackTarget (feedbackLaw (v)); break;
                case 3: core.setGain (velk::gainKnob (v)); break;
                case 4: core.setDryWet (v); break;
                default: break;
            }
        });
    }

    velk::LfoClock clock;
    juce::AudioBuffer<float> phases;

private:
    static constexpr int initialPhaseSamples = 4096;

    const velk::modlaw::RateRange rateRange;
    const bool defaultWidth;
    const float resetRateKnob;
    bool width = false;
};
