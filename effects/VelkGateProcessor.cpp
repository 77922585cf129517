/*
 * Gates a stereo pair with one shared key, the larger of |left| and |right| per sample. A
 * per-sample state machine (closed, attack, hold, release) ramps a gain linearly up over the
 * attack time and down over the release time. Hold keeps the gain at 1 for as many samples as the
 * release lasts, counted from the last sample that met the threshold. The gated signal then gets
 * block-stepped make-up gain and the dry mix.
 */
#include "effects/VelkGateProcessor.h"
#include "effects/DynamicsDsp.h"

namespace
{
    constexpr double dryRampSeconds = 0.0004;

    // Samples in a time, rounded to nearest (ties to even); kept within int range for any rate.
    int roundedSamples (float samples) noexcept
    {
        // A NaN or infinite count gives 0 instead of reaching the cast.
        const double s = std::nearbyint ((double) samples);
        return std::isfinite (s) ? (int) juce::jlimit (0.0, 2147483647.0, s) : 0;
    }
}

//==============================================================================
GateCore::GateCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    setNeutralTimes();
    resizeBuffers (512);
    dry.setLength (LinearRamp::lengthFor (sampleRate, dryRampSeconds));
}

void GateCore::setNeutralTimes() noexcept
{
    // attack 3.97 ms (knob 0.3), release and hold 122.47 ms (knob 0.5)
    attackMs = 3.971642f;
    releaseMs = 122.4745f;
    updateSteps();
}

void GateCore::updateSteps() noexcept
{
    // Steps are per sample: 3.97 ms at 44100 Hz is 175.15 samples, a step of about 0.00571.
    attackStep = 1.0f / (attackMs * 0.001f * sampleRate);

    const float releaseSamples = releaseMs * 0.001f * sampleRate;
    releaseStep = 1.0f / releaseSamples;
    // Hold lasts as long as the release: 122.47 ms at 44100 Hz gives 5401 samples of hold and a
    // release step of about 0.000185.
    holdLength = roundedSamples (releaseSamples);
}

void GateCore::reset() noexcept
{
    state = closed;
    holdCounter = 0;
    gain = 0.0f;
    previousWetGain = 1.0f;
    wetLevel = 1.0f;
    makeUpGain = 1.0f;
    threshold = 0.044668358f;
    setNeutralTimes();
    dry.setTarget (velk::dryAtFullWet());
}

void GateCore::setSampleRate (float rate) noexcept
{
    // Attack, release and hold keep their times, not their sample counts.
    sampleRate = rate;
    updateSteps();
    dry.setLength (LinearRamp::lengthFor (sampleRate, dryRampSeconds));
}

void GateCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wet, 2, numSamples);
    // Key rows: |left|, |right| and their maximum.
    velk::resizeWorkBuffer (key, 3, numSamples);
}

// Attack runs from 0.5 ms at knob 0 to 500 ms at 1; release runs from 10 ms to about 1500 ms.
float GateCore::attackMsForKnob (float v) noexcept { return std::exp (6.9077554f * v - 0.6931472f); }
float GateCore::releaseMsForKnob (float v) noexcept { return std::exp (5.0106354f * v + 2.3025851f); }

void GateCore::setThreshold (float v) noexcept { threshold = velk::thresholdKnob (v); }

void GateCore::setAttack (float v) noexcept
{
    attackMs = attackMsForKnob (v);
    updateSteps();
}

void GateCore::setRelease (float v) noexcept
{
    releaseMs = releaseMsForKnob (v);
    updateSteps();
}

void GateCore::setMakeUp (float v) noexcept { makeUpGain = velk::makeUpGainKnob (v); }

void GateCore::setDryWet (float v) noexcept
{
    velk::setDryWet (dry, wetLevel, v);
}

void GateCore::process (float* left, float* right, int numSamples) noexcept
{
    float* wetL = wet.getWritePointer (0);
    float* wetR = wet.getWritePointer (1);

    if (numSamples >= 1)
    {
        juce::FloatVectorOperations::copy (wetL, left, numSamples);
        juce::FloatVectorOperations::copy (wetR, right, numSamples);

        float* keyL = key.getWritePointer (0);
        float* keyR = key.getWritePointer (1);
        float* keyMax = key.getWritePointer (2);
        juce::FloatVectorOperations::abs (keyL, wetL, numSamples);
        juce::FloatVectorOperations::abs (keyR, wetR, numSamples);
        juce::FloatVectorOperations::max (keyMax, keyL, keyR, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            // A key exactly at the threshold counts as open.
            const bool open = keyMax[i] >= threshold;

            // Transitions come before the state's step, so the sample that opens the gate already
            // gets the first attack step; attack and release both continue from the present gain,
            // with no jump.
            if (state == closed && open)
                state = attack;
            else if (state == release && open)
                state = attack;
            else if (state == hold && ! open && holdCounter <= 0)
                state = release;

            float e = 0.0f;

            switch (state)
            {
                case attack:
                    gain += attackStep;

                    // Passing 1 clamps the gain, enters hold and loads the countdown; at a step of
                    // 0.00571 from 0, that happens on the 176th attack sample.
                    if (gain > 1.0f)
                    {
                        gain = 1.0f;
                        state = hold;
                        holdCounter = holdLength;
                        e = 1.0f;
                    }
                    else
                    {
                        e = gain;
                    }
                    break;

                case hold:
                    // Each open sample restarts the countdown; the switch to release happens at
                    // the start of a later sample, once holdCounter is 0 or less.
                    if (open)
                        holdCounter = holdLength;
                    else
                        --holdCounter;

                    e = 1.0f;
                    break;

                case release:
                    gain -= releaseStep;

                    // Falling below 0 closes the gate with gain 0; an open key on a later sample
                    // starts the attack again from 0.
                    if (gain < 0.0f)
                    {
                        gain = 0.0f;
                        state = closed;
                        e = 0.0f;
                    }
                    else
                    {
                        e = gain;
                    }
                    break;

                default:
                    e = 0.0f;
                    break;
            }

            if (gain < 1.0e-10f)
                gain = 0.0f;

            // e scales only the copies; the dry input stays untouched until the mix.
            wetL[i] *= e;
            wetR[i] *= e;
        }
    }

    const float wetGain = makeUpGain * wetLevel;
    velk::stepBlockGain (wetL, wetR, numSamples, previousWetGain, wetGain);

    const float dryLevel = dry.next();
    velk::mixDryAndWet (left, wetL, dryLevel, numSamples);
    velk::mixDryAndWet (right, wetR, dryLevel, numSamples);
}

//==============================================================================
// Its dry ramp moves once per block, empty blocks included.
VelkGateProcessor::VelkGateProcessor() : StereoCoreEffect (EmptyBlocks::process) {}

VelkGateProcessor::~VelkGateProcessor() = default;

std::unique_ptr<GateCore> VelkGateProcessor::createCore (int, float rate) const
{
    return std::make_unique<GateCore> (rate);
}

void VelkGateProcessor::setControl (int index, float v)
{
    // One core handles both channels; indices from 5 up are ignored.
    auto& core = *getCore();

    switch (index)
    {
        case 0: core.setThreshold (v); break;
        case 1: core.setAttack (v); break;
        case 2: core.setRelease (v); break;
        case 3: core.setMakeUp (v); break;
        case 4: core.setDryWet (v); break;
        default: break;
    }
}

void VelkGateProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore()->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
