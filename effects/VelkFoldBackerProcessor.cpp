#include "effects/VelkFoldBackerProcessor.h"

namespace
{
    constexpr double rampSeconds = 0.0004;
}

//==============================================================================
FoldBackerCore::FoldBackerCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    velk::resizeWorkBuffer (wet, 2, 512);

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);

    for (auto* ramp : { &dry, &threshold, &bias, &damping.cutoffRamp })
        ramp->setLength (length);

    // threshold and cutoff rise from 0 unless a rate change ends their ramps first
    threshold.setTarget (1.0f);
    damping.cutoffRamp.setTarget (18000.0f);

    damping.filter.cutoff = 16000.0f;
    damping.filter.setSampleRate (sampleRate);
}

void FoldBackerCore::reset() noexcept
{
    makeUpGain = 1.0f;
    wetLevel = 1.0f;
    previousWetGain = 1.0f;
    foldMode = false;
    biasSign = 1.0f;
    threshold.setTarget (1.0f);
    bias.setTarget (0.0f);
    damping.cutoffRamp.setTarget (18000.0f);
    dry.setTarget (velk::dryAtFullWet());
}

void FoldBackerCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);

    for (auto* ramp : { &dry, &threshold, &bias, &damping.cutoffRamp })
        ramp->setLength (length);

    damping.filter.setSampleRate (sampleRate);
}

void FoldBackerCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wet, 2, numSamples);
}

float FoldBackerCore::shape (float w, float t, bool fold) noexcept
{
    if (! fold)
        return juce::jlimit (-t, t, w);

    if (w > t || w < -t)
        return std::abs (std::abs (std::fmod (w - t, 4.0f * t)) - 2.0f * t) - t;

    return w;
}

void FoldBackerCore::process (float* samples, int numSamples) noexcept
{
    const float t = threshold.next();
    const float b = bias.next();

    float* w = wet.getWritePointer (0);

    if (numSamples > 0)
    {
        if (b != 0.0f)
        {
            const float offset = biasSign * b;

            for (int i = 0; i < numSamples; ++i)
            {
                const float x = samples[i];
                w[i] = (x > 0.01f || x < -0.01f) ? x + offset : 0.0f;
            }
        }
        else
        {
            juce::FloatVectorOperations::copy (w, samples, numSamples);
        }

        if (foldMode)
        {
            for (int i = 0; i < numSamples; ++i)
                w[i] = shape (w[i], t, true);
        }
        else
        {
            juce::FloatVectorOperations::clip (w, w, -t, t, numSamples);
        }
    }

    damping.followRamp();
    damping.process (w, numSamples);

    const float wetGain = makeUpGain * wetLevel;
    velk::applyBlockGain (w, numSamples, previousWetGain, wetGain);
    previousWetGain = wetGain;

    velk::mixDryAndWet (samples, w, dry.next(), numSamples);
}

//==============================================================================
VelkFoldBackerProcessor::~VelkFoldBackerProcessor() = default;

void VelkFoldBackerProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    tempo = 120.0f;
    largestBlock = 0;

    left.reset();
    right.reset();
    left = std::make_unique<FoldBackerCore> (sampleRate);
    right = std::make_unique<FoldBackerCore> (sampleRate);
}

void VelkFoldBackerProcessor::prepareToPlay (double rate, int newBlockSize)
{
    const bool haveCores = left != nullptr && right != nullptr;

    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        if (haveCores)
        {
            left->setSampleRate (sampleRate);
            right->setSampleRate (sampleRate);
        }
    }

    if (newBlockSize != largestBlock)
    {
        if (newBlockSize > 512 && haveCores)
        {
            left->resizeBuffers (newBlockSize);
            right->resizeBuffers (newBlockSize);
        }

        largestBlock = newBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, newBlockSize);
}

void VelkFoldBackerProcessor::reset()
{
    if (left != nullptr && right != nullptr)
    {
        left->reset();
        right->reset();
    }
}

void VelkFoldBackerProcessor::setParameter (int index, float v)
{
    if (index < 0 || index > 6 || left == nullptr || right == nullptr)
        return;

    for (auto* core : { left.get(), right.get() })
    {
        switch (index)
        {
            case 0: core->threshold.setTarget (thresholdForKnob (v)); break;
            case 1: core->bias.setTarget (biasForKnob (v)); break;
            case 2: core->damping.cutoffRamp.setTarget (velk::hiDampCutoff (v)); break;
            case 3: core->makeUpGain = velk::makeUpGainKnob (v); break;
            case 4:
                core->dry.setTarget (approxSqrt (1.0f - v));
                core->wetLevel = approxSqrt (v);
                break;
            case 5: core->foldMode = v > 0.0f; break;
            case 6: core->biasSign = v > 0.0f ? -1.0f : 1.0f; break;
            default: break;
        }
    }
}

void VelkFoldBackerProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (left == nullptr || right == nullptr || buffer.getNumChannels() < 2)
        return;

    const int n = velk::usableSamples (buffer, numSamples);

    if (n > largestBlock)
    {
        largestBlock = n;

        if (n > 512)
        {
            left->resizeBuffers (n);
            right->resizeBuffers (n);
        }
    }

    left->process (buffer.getWritePointer (0), n);
    right->process (buffer.getWritePointer (1), n);
}
