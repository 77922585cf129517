/*
 * Pans both channels through one RndPannerCore. Each block adds numSamples x rateHz / sampleRate
 * to a counter. Once it reaches 1, a new pan position sets the left and right level targets and
 * the generator is reseeded. The side levels, the shared wet gain and the dry ramp then step once
 * per block before the wet pair is mixed with the input. The processor maps its knobs to rate,
 * range, gain and dry/wet.
 */
#include "effects/VelkRndPannerProcessor.h"

#include <cmath>
#include "effects/DynamicsDsp.h"
#include "effects/ModulationLaws.h"

namespace
{
    constexpr double dryK = 0.0004;
}

//==============================================================================
RndPannerCore::RndPannerCore (float rate)
{
    // An unusable rate falls back to 44100 Hz.
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;
    velk::resizeWorkBuffer (work, 2, 512);

    generator.setSeed (1);
    generator.setSeedRandomly();

    // Fully wet; both levels from 0 to the centre, a glide that initialise ends.
    setRampLengths();
    leftRamp.setTarget (0.707f);
    rightRamp.setTarget (0.707f);
    setRateHz (rateHz);
}

void RndPannerCore::setRampLengths()
{
    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, dryK));
    leftRamp.setLength (LinearRamp::lengthFor (sampleRate, glideK));
    rightRamp.setLength (LinearRamp::lengthFor (sampleRate, glideK));
    // The applied levels are put at the current targets, so the next block slides from there and
    // not from an older level.
    appliedLeft = leftRamp.target;
    appliedRight = rightRamp.target;
}

void RndPannerCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    setRampLengths();
    setRateHz (rateHz); // the draws keep their rate in Hz
}

void RndPannerCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (work, 2, numSamples);
}

void RndPannerCore::reset()
{
    generator.setSeedRandomly();
    counter = 0.0f;
    previousWetGain = 1.0f;
}

void RndPannerCore::setRateHz (float hz) noexcept
{
    rateHz = hz;
    // Draw progress per sample: 1.4142135 Hz at 44100 Hz is about 3.2e-5, so a 512-sample block
    // adds about 0.0164 and a draw comes every 61 blocks or so.
    increment = rateHz / sampleRate;
}

void RndPannerCore::setDryWet (float v) noexcept
{
    velk::setDryWet (dryRamp, wetLevel, v);
}

std::pair<float, float> RndPannerCore::levelsFor (float p) noexcept
{
    // A position of 0.5 gives about 0.707 on each side; 0 gives left 1 and right 0.
    return { approxSqrt (1.0f - p), approxSqrt (p) };
}

void RndPannerCore::drawPosition() noexcept
{
    const float r = generator.nextFloat();
    // The draw spreads around the centre by the range: with range 0.5, r = 0.9 gives 0.7. The
    // clamp keeps the position within 0..1.
    const float p = juce::jlimit (0.0f, 1.0f, (r - 0.5f) * range + 0.5f);
    const auto levels = levelsFor (p);
    leftRamp.setTarget (levels.first);
    rightRamp.setTarget (levels.second);
}

void RndPannerCore::process (float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0 || numSamples > work.getNumSamples())
        return;

    float* wl = work.getWritePointer (0);
    float* wr = work.getWritePointer (1);
    juce::FloatVectorOperations::copy (wl, left, numSamples);
    juce::FloatVectorOperations::copy (wr, right, numSamples);

    // At most one draw per block; the fraction carries over. A floor instead of repeated
    // subtraction, so no rate can keep the audio thread here.
    counter += (float) numSamples * increment;

    velk::clearIfNotFinite (counter);

    if (counter >= 1.0f)
    {
        drawPosition();
        // The whole part is dropped, so a counter of 3.7 still gives one draw and carries 0.7
        // over.
        counter -= std::floor (counter);
        generator.setSeedRandomly();
    }

    // The levels step once per block, each block sliding from the last block's levels.
    velk::stepBlockGain (wl, numSamples, appliedLeft, velk::glideStep (leftRamp));
    velk::stepBlockGain (wr, numSamples, appliedRight, velk::glideStep (rightRamp));

    const float wetGain = gain * wetLevel;
    // One wet gain for both channels, stepped from the last block's value.
    velk::stepBlockGain (wl, wr, numSamples, previousWetGain, wetGain);

    // Both channels share the single dry value taken this block.
    const float dry = dryRamp.next();
    velk::mixDryAndWet (left, wl, dry, numSamples);
    velk::mixDryAndWet (right, wr, dry, numSamples);
}

//==============================================================================
VelkRndPannerProcessor::VelkRndPannerProcessor() = default;

VelkRndPannerProcessor::~VelkRndPannerProcessor() = default;

std::unique_ptr<RndPannerCore> VelkRndPannerProcessor::createCore (int, float rate) const
{
    return std::make_unique<RndPannerCore> (rate);
}

void VelkRndPannerProcessor::resetControls()
{
    // Every knob at 0.5.
    for (int index = 0; index <= 4; ++index)
        setParameter (index, 0.5f);
}

void VelkRndPannerProcessor::setControl (int index, float value)
{
    auto& core = *getCore();
    const float v = velk::modlaw::knob (value);

    switch (index)
    {
        case 0: core.setRateHz (velk::modlaw::randomPanRateHz (v)); break;
        case 1: core.setRange (velk::modlaw::randomPanRange (v)); break;
        case 3: core.setGain (velk::gainKnob (v)); break;
        case 4: core.setDryWet (v); break;
        default: break; // "Smooth" and the buttons change nothing
    }
}

void VelkRndPannerProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    // The single core takes both channels together.
    getCore()->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
