#pragma once

#include <memory>
#include "engine/VelkFxProcessorBase.h"
#include "effects/DynamicsDsp.h"
#include "effects/Lfo.h"
#include "effects/ModulationLaws.h"

// The frame of an effect whose left and right cores follow one LfoClock (Chorus, Flanger,
// Phaser, Comb Filter, Tremolo/Pan): core creation, rate changes, buffer sizing, the phase buffer
// and the "Width" button that puts the right channel half a cycle ahead.
//
// A Core provides: construction from a sample rate, setSampleRate (new ramp lengths with each
// ramp at its target, coefficients, cleared lines), resizeBuffers (n samples, cleared),
// capacity (samples its work buffer holds), reset (clears its memory, previous wet gain back to
// its construction value) and process (samples in place, phases, n).
// The derived effect maps its knobs in setParameter and puts them back in resetControls.
template <typename Core>
class LfoStereoEffect : public VelkFxProcessorBase
{
public:
    LfoStereoEffect (velk::modlaw::RateRange rates, bool widthAfterReset)
        : rateRange (rates), defaultWidth (widthAfterReset)
    {
    }

    void initialise() override
    {
        sampleRate = currentRateOrDefault();
        largestBlock = 0;
        tempo = 120.0f;

        left.reset();
        right.reset();
        left = createCore (sampleRate);
        right = createCore (sampleRate);

        clock.setRange (rateRange.minimum, rateRange.maximum);
        clock.setSampleRate (sampleRate);

        velk::resizeWorkBuffer (phases, 2, initialPhaseSamples);
        width = defaultWidth;
    }

    void prepareToPlay (double rate, int hostBlockSize) override
    {
        if (isUsableRate (rate) && (float) rate != sampleRate)
        {
            sampleRate = (float) rate;

            if (hasCores())
            {
                left->setSampleRate (sampleRate);
                right->setSampleRate (sampleRate);
            }

            clock.setSampleRate (sampleRate);
        }

        if (hostBlockSize != largestBlock)
        {
            if (hostBlockSize > 512)
                resizeBuffers (hostBlockSize);

            largestBlock = hostBlockSize;
        }

        setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
    }

    // Memory cleared, knobs back to the effect's fixed values, rate knob 0.3; the LFO phase runs on.
    void reset() override
    {
        if (! hasCores())
            return;

        left->reset();
        right->reset();
        resetControls();
        clock.setRate (0.3f);
        width = defaultWidth;
    }

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples) override
    {
        if (! hasCores() || buffer.getNumChannels() < 2)
            return;

        const int n = velk::usableSamples (buffer, numSamples);
        if (n <= 0)
            return;

        if (n > largestBlock)
        {
            largestBlock = n;

            if (n > 512)
                resizeBuffers (n);
        }

        // The phase buffer starts larger than the cores' buffers; never process past either.
        if (n > phases.getNumSamples() || n > left->capacity() || n > right->capacity())
            resizeBuffers (n);

        float* leftPhases = phases.getWritePointer (0);
        const float* rightPhases = clock.fillPhases (leftPhases, phases.getWritePointer (1), n, width);

        left->process (buffer.getWritePointer (0), leftPhases, n);
        right->process (buffer.getWritePointer (1), rightPhases, n);
    }

    Core* getCore (int channel) const noexcept { return channel == 0 ? left.get() : right.get(); }
    const velk::LfoClock& getClock() const noexcept { return clock; }
    bool isWidthOn() const noexcept { return width; }

protected:
    virtual std::unique_ptr<Core> createCore (float rate) const = 0;

    // Puts the knobs (all but "Rate") to the values a slot leaving the effect leaves them at.
    virtual void resetControls() = 0;

    bool hasCores() const noexcept { return left != nullptr && right != nullptr; }

    // Knob 1 ("Rate") and button 1 ("Width"), the same in every effect of this frame. False for
    // any other index.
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

    template <typename Function>
    void forEachCore (Function&& function)
    {
        function (*left);
        function (*right);
    }

private:
    static constexpr int initialPhaseSamples = 4096;

    void resizeBuffers (int numSamples)
    {
        if (hasCores())
        {
            left->resizeBuffers (numSamples);
            right->resizeBuffers (numSamples);
        }

        velk::resizeWorkBuffer (phases, 2, numSamples);
    }

    const velk::modlaw::RateRange rateRange;
    const bool defaultWidth;

    std::unique_ptr<Core> left, right;
    velk::LfoClock clock;
    juce::AudioBuffer<float> phases;
    bool width = false;
};
