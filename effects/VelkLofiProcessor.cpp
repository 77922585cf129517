#include "effects/VelkLofiProcessor.h"

namespace
{
    constexpr double rampSeconds = 0.0004;
    constexpr double depthRampSeconds = 0.01;
}

//==============================================================================
LofiCore::LofiCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    velk::resizeWorkBuffer (wet, 1, 512);

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
    amount.setLength (length);
    dry.setLength (length);
    damping.cutoffRamp.setLength (length);
    depth.setLength (LinearRamp::lengthFor (sampleRate, depthRampSeconds));

    // the cutoff rises from 0 unless a rate change ends its ramp first
    damping.cutoffRamp.setTarget (18000.0f);
    damping.filter.cutoff = 18000.0f;
    damping.filter.setSampleRate (sampleRate);
}

LofiCore::~LofiCore() = default;

void LofiCore::reset() noexcept
{
    modulationValue = 0.0f;
    gain = 1.0f;
    wetLevel = 1.0f;
    previousWetGain = 1.0f;
    modulationDepth = 1.0f;
    depth.setTarget (0.0f);
    amount.setTarget (0.0f);
    damping.cutoffRamp.setTarget (18000.0f);
    dry.setTarget (velk::dryAtFullWet());
}

void LofiCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    damping.filter.setSampleRate (sampleRate);

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
    dry.setLength (length);
    damping.cutoffRamp.setLength (length);
    amount.setLength (length);
    depth.setLength (LinearRamp::lengthFor (sampleRate, depthRampSeconds));
}

void LofiCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wet, 1, numSamples);
}

float LofiCore::stepFor (float f) noexcept
{
    if (f < 0.0f)
        return 0.00010001659f;

    return 1.0f - (juce::jmin (1.0f, f) * -0.8998999596f + 0.9998999834f);
}

void LofiCore::process (float* samples, const float* phases, int numSamples) noexcept
{
    const float a = amount.next();
    const float m = modulationValue;

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (samples, 2.0f, numSamples);

    const float d = depth.next();
    modulationDepth = d;

    float* w = wet.getWritePointer (0);

    if (numSamples > 0)
    {
        const float q = stepFor (a + m);

        for (int i = 0; i < numSamples; ++i)
        {
            const float t = 1.0f - 2.0f * std::abs (phases[i] - 0.5f);
            modulationValue = t * t * d;
            w[i] = std::round (samples[i] / q) * q;
        }
    }

    damping.followRamp();
    damping.process (w, numSamples);

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (w, 0.5f, numSamples);

    const float wetGain = gain * wetLevel;
    velk::applyBlockGain (w, numSamples, previousWetGain, wetGain);
    previousWetGain = wetGain;

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (samples, 0.5f, numSamples);

    velk::mixDryAndWet (samples, w, dry.next(), numSamples);
}

//==============================================================================
VelkLofiProcessor::VelkLofiProcessor() = default;
VelkLofiProcessor::~VelkLofiProcessor() = default;

void VelkLofiProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    tempo = 120.0f;
    largestBlock = 0;

    left.reset();
    right.reset();
    left = std::make_unique<LofiCore> (sampleRate);
    right = std::make_unique<LofiCore> (sampleRate);

    clock.setRange (0.05f, 10.0f);
    clock.setSampleRate (sampleRate);

    velk::resizeWorkBuffer (phases, 2, 4096);
    width = false;
}

void VelkLofiProcessor::resizeBuffers (int numSamples)
{
    if (left != nullptr && right != nullptr)
    {
        left->resizeBuffers (numSamples);
        right->resizeBuffers (numSamples);
    }

    velk::resizeWorkBuffer (phases, 2, numSamples);
}

void VelkLofiProcessor::prepareToPlay (double rate, int newBlockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        if (left != nullptr && right != nullptr)
        {
            left->setSampleRate (sampleRate);
            right->setSampleRate (sampleRate);
        }

        clock.setSampleRate (sampleRate);
    }

    if (newBlockSize != largestBlock)
    {
        if (newBlockSize > 512)
            resizeBuffers (newBlockSize);

        largestBlock = newBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, newBlockSize);
}

void VelkLofiProcessor::reset()
{
    if (left != nullptr && right != nullptr)
    {
        left->reset();
        right->reset();
    }

    // the LFO phase runs on
    clock.setRate (0.3f);
    width = false;
}

void VelkLofiProcessor::setParameter (int index, float v)
{
    if (index < 0 || index > 5 || left == nullptr || right == nullptr)
        return;

    if (index == 0)
    {
        clock.setRate (v);
        return;
    }

    if (index == 5)
    {
        width = v > 0.0f;
        return;
    }

    for (auto* core : { left.get(), right.get() })
    {
        switch (index)
        {
            case 1: core->depth.setTarget (depthForKnob (v)); break;
            case 2: core->amount.setTarget (velk::expKnob (v)); break;
            case 3: core->damping.cutoffRamp.setTarget (velk::hiDampCutoff (v)); break;
            case 4:
                core->dry.setTarget (approxSqrt (1.0f - v));
                core->wetLevel = approxSqrt (v);
                break;
            default: break;
        }
    }
}

void VelkLofiProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (left == nullptr || right == nullptr || buffer.getNumChannels() < 2)
        return;

    const int n = velk::usableSamples (buffer, numSamples);

    if (n > largestBlock)
    {
        largestBlock = n;

        if (n > 512)
            resizeBuffers (n);
    }

    // the phase buffer starts at 4096 but follows the work buffers after a resize
    if (n > phases.getNumSamples())
        resizeBuffers (n);

    float* leftPhases = phases.getWritePointer (0);
    const float* rightPhases = clock.fillPhases (leftPhases, phases.getWritePointer (1), n, width);

    left->process (buffer.getWritePointer (0), leftPhases, n);
    right->process (buffer.getWritePointer (1), rightPhases, n);
}
