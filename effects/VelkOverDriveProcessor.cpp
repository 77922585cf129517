#include "effects/VelkOverDriveProcessor.h"

namespace
{
    constexpr double rampSeconds = 0.0004;
    constexpr float pi = 3.1415927f;
    constexpr float twoPi = 6.2831855f;

    // (4/pi) w - (4/pi^2) w |w|: exact at 0, +-pi/2 and +-pi
    float parabola (float w) noexcept { return 1.2732395f * w - 0.40528473f * w * std::abs (w); }
}

//==============================================================================
OverDriveCore::OverDriveCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    velk::resizeWorkBuffer (work, 2, 512);

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);

    for (auto* ramp : { &rect, &dry, &drive, &damping.cutoffRamp, &volume })
        ramp->setLength (length);

    // drive, cutoff and volume: from 0 to their first values, glides that initialise ends
    drive.setTarget (1.0f);
    damping.cutoffRamp.setTarget (18000.0f);
    volume.setTarget (1.0f);

    damping.filter.cutoff = 18000.0f;
    damping.filter.setSampleRate (sampleRate);
}

void OverDriveCore::reset() noexcept
{
    // the volume keeps its value
    phaseLimit = 1.5707964f;
    gain = 1.0f;
    wetLevel = 1.0f;
    previousWetGain = 1.0f;
    rect.setTarget (0.0f);
    drive.setTarget (1.0f);
    damping.cutoffRamp.setTarget (18000.0f);
    dry.setTarget (velk::dryAtFullWet());
    damping.filter.state = 0.0f;
}

void OverDriveCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);

    for (auto* ramp : { &rect, &dry, &drive, &volume })
        ramp->setLength (length);

    damping.setSampleRate (sampleRate, length);
}

void OverDriveCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (work, 2, numSamples);
}

float OverDriveCore::shape (float w) noexcept
{
    // Into -pi..pi, where the parabola stays within +-1. One wrap is enough up to 3 pi; a larger
    // product (high drive) is reduced by the remainder first, then wrapped once more.
    if (w < -pi)
        w += twoPi;
    else if (w > pi)
        w -= twoPi;

    if (w < -pi || w > pi)
    {
        w = std::fmod (w, twoPi);

        if (w < -pi)
            w += twoPi;
        else if (w > pi)
            w -= twoPi;
    }

    return parabola (w);
}

void OverDriveCore::process (float* samples, int numSamples, bool active) noexcept
{
    if (! active)
    {
        // The ramps move on and the audio stays as it is. The filter follows its cutoff here too:
        // a HiDamp set or restored while the host feeds silence must not be lost.
        for (auto* ramp : { &rect, &dry, &drive, &volume })
            ramp->next();

        damping.followRamp();
        damping.filter.state = 0.0f;
        return;
    }

    float* w = work.getWritePointer (0);
    float* rectified = work.getWritePointer (1);

    const float r = rect.next();

    if (r > 0.0f)
    {
        juce::FloatVectorOperations::abs (rectified, samples, numSamples);
        juce::FloatVectorOperations::multiply (w, samples, 1.0f - r, numSamples);
        juce::FloatVectorOperations::addWithMultiply (w, rectified, r, numSamples);
    }
    else
    {
        juce::FloatVectorOperations::copy (w, samples, numSamples);
    }

    const float g = drive.next() * pi * 0.1f;
    const float h = g < 0.01f ? 0.01f : juce::jmin (g, phaseLimit);

    velk::applyGainUnlessUnity (w, g, numSamples);

    for (int i = 0; i < numSamples; ++i)
        w[i] = shape (w[i]);

    velk::applyGainUnlessUnity (w, 1.0f / parabola (h), numSamples);

    damping.followRamp();
    damping.process (w, numSamples);

    const float wetGain = gain * wetLevel;
    velk::stepBlockGain (w, numSamples, previousWetGain, wetGain);

    velk::mixDryAndWet (samples, w, dry.next(), numSamples);

    const float vol = volume.next();

    if (numSamples > 0)
        juce::FloatVectorOperations::multiply (samples, vol, numSamples);
}

//==============================================================================
// Its ramps move once per block, empty blocks included.
VelkOverDriveProcessor::VelkOverDriveProcessor() : StereoCoreEffect (EmptyBlocks::process) {}

VelkOverDriveProcessor::~VelkOverDriveProcessor() = default;

std::unique_ptr<OverDriveCore> VelkOverDriveProcessor::createCore (int, float rate) const
{
    return std::make_unique<OverDriveCore> (rate);
}

void VelkOverDriveProcessor::setControl (int index, float v)
{
    forEachCore ([index, v] (OverDriveCore& core)
    {
        switch (index)
        {
            case 0: core.rect.setTarget (velk::expKnob (v)); break;
            case 1: core.drive.setTarget (driveForKnob (v)); break;
            case 2: core.damping.cutoffRamp.setTarget (velk::hiDampCutoff (v)); break;
            case 3: velk::setDryWet (core.dry, core.wetLevel, v); break;
            case 4: core.volume.setTarget (v); break;
            default: break;
        }
    });
}

void VelkOverDriveProcessor::processCores (juce::AudioBuffer<float>& buffer, int n)
{
    float magnitude = 0.0f;

    if (n > 0)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto range = juce::FloatVectorOperations::findMinAndMax (buffer.getReadPointer (ch), n);
            magnitude = juce::jmax (magnitude, -range.getStart(), range.getEnd());
        }
    }

    const bool active = magnitude > 1.0e-7f;
    getCore (0)->process (buffer.getWritePointer (0), n, active);
    getCore (1)->process (buffer.getWritePointer (1), n, active);
}
