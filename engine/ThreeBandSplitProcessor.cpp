/*
 * Splits one channel into three bands: two crossover sections work in series, and a third gives
 * the low band the same phase as the other two. Each section takes its frequency from a SharedRamp
 * fed by parameterChanged. Once per block it turns that frequency into a first-order allpass
 * coefficient and the gain of two cascaded one-pole low-passes. processSignal runs the sections on
 * channel 0 and writes the bands to channels 0 to 2.
 */
#include "engine/ThreeBandSplitProcessor.h"

#include <cmath>

//==============================================================================
CrossoverSection::CrossoverSection()
{
    frequencyRamp.setTarget (500.0f);
    // setLength takes in the pending target and ends the ramp there, so the section starts settled
    // at 500 Hz. At 44100 Hz the length is floor(35.28) = 35 block steps.
    frequencyRamp.setLength (LinearRamp::lengthFor (sampleRate, 0.0008));
}

void CrossoverSection::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    frequencyRamp.setLength (LinearRamp::lengthFor (rate, 0.0008));
    clearState();
    // The ramp has just been ended, so dirty makes the next process call recompute the
    // coefficients for the new rate.
    dirty = true;
}

float CrossoverSection::approxCos (float x) noexcept
{
    constexpr float pi = 3.1415927f;
    constexpr float twoPi = 6.2831855f;

    if (x < 0.0f)
        x = -x;

    if (x >= twoPi)
        x = std::fmod (x, twoPi);

    // q is x rounded to the nearest multiple of pi/2; above 2, x lies past 5pi/4 and is mirrored
    // to 2pi - x. For x = 3.0, q = 2, y = -0.1416 and -poly(0.02005) = -0.98999, which is cos 3.
    int q = (int) std::nearbyint (x * 0.63661975f);

    if (q > 2)
    {
        x = twoPi - x;
        q = (int) std::nearbyint (x * 0.63661975f);
    }

    auto poly = [] (float t) noexcept
    {
        return (((0.00002315f * t - 0.00138537f) * t + 0.04166358f) * t - 0.49999905f) * t + 0.99999994f;
    };

    switch (q)
    {
        case 0:  return poly (x * x);
        case 1:  { const float y = pi - x; return -poly (y * y); }
        case 2:  { const float y = x - pi; return -poly (y * y); }
        default: return 0.0f;
    }
}

void CrossoverSection::computeCoefficients (float f) noexcept
{
    f = juce::jmin (f, maxFrequencyRatio * sampleRate);

    frequency = f;
    omega = (f + f) * 3.1415927f / sampleRate;
    // s is sin(omega), taken as cos(pi/2 - omega), and the allpass coefficient is (sin - 1) / cos.
    // At 500 Hz and 44100 Hz, omega = 0.07124, a = -0.9312 and the low-pass gain (a + 1) / 2 =
    // 0.0344.
    const float s = approxCos (1.5707964f - omega);
    const float c = approxCos (omega);
    allpassCoeff = (s - 1.0f) / c;
    lowpassGain = (allpassCoeff + 1.0f) * 0.5f;
}

void CrossoverSection::process (const float* x, float* low, float* high, int n) noexcept
{
    // The ramp advances one step per block. After the ramp has stopped, dirty still forces one
    // update at the target.
    if (frequencyRamp.isRunning())
    {
        dirty = false;
        computeCoefficients (frequencyRamp.next());
    }
    else if (dirty)
    {
        dirty = false;
        computeCoefficients (frequencyRamp.ramp.target);
    }

    const float a = allpassCoeff;
    const float g = lowpassGain;
    float s0 = state[0], s1 = state[1], s2 = state[2];

    for (int i = 0; i < n; ++i)
    {
        const float in = x[i];

        const float v = in - a * s0;
        const float allpass = a * v + s0;
        // The 1e-25 offsets keep decaying states out of the subnormal range.
        s0 = v + 1e-25f;

        const float u1 = (in - s1) * g;
        const float lp1 = s1 + u1;
        s1 = u1 + lp1 + 1e-25f;

        const float u2 = (lp1 - s2) * g;
        const float lp2 = s2 + u2;
        s2 = u2 + lp2 + 1e-25f;

        low[i] = lp2;
        // high is the allpass minus the low band, so low + high always equals the allpass output.
        high[i] = allpass - lp2;
    }

    state[0] = s0;
    state[1] = s1;
    state[2] = s2;
}

//==============================================================================
ThreeBandSplitProcessor::ThreeBandSplitProcessor()
{
    workA.clear();
    workB.clear();
    workC.clear();

    initialise();

    for (auto* section : { &lowMidSection, &midHighSection, &phaseSection })
    {
        section->sampleRate = sampleRate;
        section->frequencyRamp.setLength (LinearRamp::lengthFor (sampleRate, 0.0008));
        section->clearState();
    }

    // These targets stay pending, so the first blocks glide each section from 500 Hz to its
    // target. A rate change in prepareToPlay ends the ramps at the target before that can happen.
    lowMidSection.setTargetFrequency (150.0f);
    midHighSection.setTargetFrequency (2000.0f);
    phaseSection.setTargetFrequency (2000.0f);
}

ThreeBandSplitProcessor::~ThreeBandSplitProcessor() = default;

void ThreeBandSplitProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    largestBlock = 0;
    setPlayConfigDetails (3, 3, 44100.0, 2048);
    hasSignal = true;
    wasActive = true;
}

float ThreeBandSplitProcessor::lowMidFrequencyFor (float knob) noexcept
{
    // The knob law is exponential: knob 0 gives exp(3.912) = 50 Hz and knob 1 about 1300 Hz.
    return std::exp (3.2580967f * knob + 3.912023f);
}

float ThreeBandSplitProcessor::midHighFrequencyFor (float knob) noexcept
{
    // Knob 0 gives about 1400 Hz and knob 1 about 14000 Hz.
    return std::exp (2.3025856f * knob + 7.2442274f);
}

void ThreeBandSplitProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    if (! std::isfinite (value))
        return;

    if (parameterID == "lowmid_freq")
    {
        lowMidSection.setTargetFrequency (lowMidFrequencyFor (value));
    }
    else if (parameterID == "midhigh_freq")
    {
        const float f = midHighFrequencyFor (value);
        // phaseSection follows the mid/high crossover, so the low band gets the same allpass phase
        // as the mid and high bands.
        midHighSection.setTargetFrequency (f);
        phaseSection.setTargetFrequency (f);
    }
}

void ThreeBandSplitProcessor::growBuffers (int numSamples)
{
    if (numSamples > 512)
    {
        workA.setSize (3, numSamples, false, true, true);
        workB.setSize (1, numSamples, false, true, true);
        workC.setSize (2, numSamples, false, true, true);
    }
}

void ThreeBandSplitProcessor::prepareToPlay (double rate, int maxBlock)
{
    // Only a changed rate resets the sections. This ends their ramps and clears their filter
    // states.
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        for (auto* section : { &lowMidSection, &midHighSection, &phaseSection })
            section->setSampleRate (sampleRate);
    }

    if (maxBlock > 0 && maxBlock != largestBlock)
    {
        growBuffers (maxBlock);
        largestBlock = maxBlock;
    }

    setPlayConfigDetails (3, 3, sampleRate, juce::jmax (1, maxBlock));
}

void ThreeBandSplitProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int n)
{
    if (n <= 0 || buffer.getNumChannels() < 3)
        return;

    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, n);

    // A block longer than any announced one grows the work buffers here.
    if (n > largestBlock)
    {
        largestBlock = n;
        growBuffers (n);
    }

    float* out0 = buffer.getWritePointer (0);
    float* out1 = buffer.getWritePointer (1);
    float* out2 = buffer.getWritePointer (2);

    if (! hasSignal)
    {
        // The states are cleared only on the first silent block, so the filters restart from zero
        // when the signal returns.
        if (wasActive)
        {
            lowMidSection.clearState();
            midHighSection.clearState();
            phaseSection.clearState();
            wasActive = false;
        }

        juce::FloatVectorOperations::clear (out0, n);
        juce::FloatVectorOperations::clear (out1, n);
        juce::FloatVectorOperations::clear (out2, n);
        return;
    }

    float* a0 = workA.getWritePointer (0);
    float* a1 = workA.getWritePointer (1);
    float* a2 = workA.getWritePointer (2);
    float* b0 = workB.getWritePointer (0);
    float* c0 = workC.getWritePointer (0);
    float* c1 = workC.getWritePointer (1);

    // The low/mid split reads out0 before the add below overwrites it. The low band then goes
    // through phaseSection and its two halves are summed back. Mid is the low part of the upper
    // split and high is its high part.
    lowMidSection.process (out0, a0, c0, n);
    midHighSection.process (c0, b0, c1, n);
    phaseSection.process (a0, a1, a2, n);

    juce::FloatVectorOperations::add (out0, a1, a2, n);
    juce::FloatVectorOperations::copy (out1, b0, n);
    juce::FloatVectorOperations::copy (out2, c1, n);

    wasActive = true;
}
