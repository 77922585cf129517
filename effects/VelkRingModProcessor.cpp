/*
 * Builds a ring modulator in two layers. The processor keeps one carrier phase and frequency and
 * drive ramps, and writes one carrier value per sample into a two-row modulation buffer. It then
 * gives each channel's RingModCore its samples and a modulator row. Each core forms its wet signal
 * from input and carrier, steps its wet gain across the block and mixes it with a ramped dry
 * level. The oscillator rate and increment are set in setUpAfterCores and again on every rate
 * change.
 */
#include "effects/VelkRingModProcessor.h"

#include <cmath>
#include "effects/DynamicsDsp.h"
#include "effects/ModulationLaws.h"

namespace
{
    constexpr double rampK = 0.0004;
    constexpr float wetScale = 1.4f;
    constexpr int initialModulationSamples = 4096;
}

//==============================================================================
RingModCore::RingModCore (float rate)
{
    // An unusable rate falls back to 44100 Hz, so ramp lengths are never derived from it.
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;
    // The work buffer starts at 512 samples; resizeBuffers must grow it before any longer block is
    // passed in.
    velk::resizeWorkBuffer (work, 1, 512);

    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, rampK));
    dryRamp.setTarget (0.707f);
}

void RingModCore::setSampleRate (float rate)
{
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;
    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, rampK));
}

void RingModCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (work, 1, numSamples);
}

void RingModCore::reset() noexcept
{
    gain = 1.0f;
    previousWetGain = 0.707f;
}

void RingModCore::setDryWet (float v) noexcept
{
    velk::setDryWet (dryRamp, wetLevel, v);
}

void RingModCore::process (float* samples, const float* m, int numSamples) noexcept
{
    // A block longer than the work buffer is left untouched rather than processed.
    if (numSamples <= 0 || numSamples > work.getNumSamples())
        return;

    float* w = work.getWritePointer (0);

    for (int k = 0; k < numSamples; ++k)
        w[k] = samples[k] * m[k] + samples[k];

    juce::FloatVectorOperations::multiply (w, wetScale, numSamples);

    // With gain 1 and the default wet level this is 1 x 0.707 = 0.707.
    const float wetGain = gain * wetLevel;
    velk::stepBlockGain (w, numSamples, previousWetGain, wetGain);

    // The dry ramp advances once per block, so the whole block shares one dry level.
    velk::mixDryAndWet (samples, w, dryRamp.next(), numSamples);
}

//==============================================================================
VelkRingModProcessor::VelkRingModProcessor() = default;

VelkRingModProcessor::~VelkRingModProcessor() = default;

std::unique_ptr<RingModCore> VelkRingModProcessor::createCore (int, float rate) const
{
    return std::make_unique<RingModCore> (rate);
}

void VelkRingModProcessor::setRampLengths()
{
    // Both glides are measured in samples of the oscillator rate, which follows the host rate.
    frequencyRamp.setLength (LinearRamp::lengthFor (oscillatorRate, rampK));
    shapeRamp.setLength (LinearRamp::lengthFor (oscillatorRate, rampK));
}

void VelkRingModProcessor::setUpAfterCores()
{
    // The carrier from 0 Hz to 50 Hz, its drive from 0 to 1 (a plain sine): glides that end
    // before the first block, as a rate change ends them.
    oscillatorRate = sampleRate;
    setRampLengths();
    frequencyRamp.setTarget (50.0f);
    shapeRamp.setTarget (1.0f);
    // Until the first block reads the frequency ramp, the increment follows lastFrequency, which
    // starts at 100 Hz: at 48000 Hz that is about 0.00208 cycles per sample.
    increment = lastFrequency / oscillatorRate;

    velk::resizeWorkBuffer (modulation, 2, initialModulationSamples);
    width = false;
}

void VelkRingModProcessor::sampleRateChanged()
{
    // The base runs first so the cores get the new rate before the carrier is recomputed.
    StereoCoreEffect::sampleRateChanged();

    // The carrier keeps its frequency in Hz and its phase.
    oscillatorRate = sampleRate;
    setRampLengths();
    increment = lastFrequency / oscillatorRate;
}

void VelkRingModProcessor::resizeBuffers (int numSamples)
{
    StereoCoreEffect::resizeBuffers (numSamples);
    velk::resizeWorkBuffer (modulation, 2, numSamples);
}

void VelkRingModProcessor::resetControls()
{
    // Carrier frequency, drive and phase stay as they are.
    setParameter (2, 0.0f);
    setParameter (3, 0.5f);
    width = false;
}

void VelkRingModProcessor::setControl (int index, float value)
{
    // The knob law applies to every knob; the Width button below reads the raw value.
    const float v = velk::modlaw::knob (value);

    switch (index)
    {
        case 0: frequencyRamp.setTarget (velk::modlaw::ringModFrequencyHz (v)); break;
        case 1: shapeRamp.setTarget (velk::modlaw::ringModDrive (v)); break;
        // The gain law runs once, and its result is shared by both cores.
        case 2: forEachCore ([g = velk::gainKnob (v)] (RingModCore& core) { core.setGain (g); }); break;
        case 3: forEachCore ([v] (RingModCore& core) { core.setDryWet (v); }); break;
        case 5: width = value > 0.0f; break;
        default: break;
    }
}

float VelkRingModProcessor::carrier (float p, float h) noexcept
{
    // The phase is in cycles, so 6.2831855 (2 pi) turns it into radians.
    const float s = std::sin (p * 6.2831855f);

    if (h <= 1.0f)
        return s;

    const float a = s * h;
    if (a > 1.0f)  return 1.0f;
    if (a < -1.0f) return -1.0f;
    // The cubic (3 - a^2) a / 2 meets +-1 at a = +-1 with zero slope; for a = 0.5 it gives 0.6875.
    return (3.0f - a * a) * (a * 0.5f);
}

void VelkRingModProcessor::processCores (juce::AudioBuffer<float>& buffer, int n)
{
    // The ramps advance once per block, so the carrier frequency and drive are constant within a
    // block.
    const float f = frequencyRamp.next();
    if (f != lastFrequency)
    {
        lastFrequency = f;
        increment = f / oscillatorRate;
    }

    const float h = shapeRamp.next();
    const bool widthOn = width;
    float* ml = modulation.getWritePointer (0);
    float* mr = modulation.getWritePointer (1);

    for (int k = 0; k < n; ++k)
    {
        phase += increment;
        // Keeps the phase in 0..1: 0.999 + 0.002 = 1.001 wraps to 0.001.
        phase -= std::trunc (phase);

        ml[k] = carrier (phase, h);

        if (widthOn)
        {
            // Half a cycle on, a plain sine takes the opposite sign, so the right modulator is the
            // left one inverted.
            float q = phase + 0.5f;
            q -= std::trunc (q);
            mr[k] = carrier (q, h);
        }
    }

    // Only a rate no host uses could push the increment to Inf; never keep a NaN phase.
    if (! (phase >= 0.0f && phase < 1.0f))
        phase = 0.0f;

    getCore (0)->process (buffer.getWritePointer (0), ml, n);
    // With Width off both cores read the left row, and the right row is not written.
    getCore (1)->process (buffer.getWritePointer (1), widthOn ? mr : ml, n);
}
