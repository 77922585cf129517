/*
 * Runs one band in place on a stereo buffer: input gain, the five slots in the order decoded from
 * slotOrderCode, the width stage, pan times output gain, then the limiter. Each gain ramp is
 * advanced once per block, and applyGainRamp slides from the value reached in the last block to
 * the new one, so gain changes never step. Those last values are kept in lastInputGain,
 * lastLeftGain and lastRightGain. Parameter ids are matched against strings built from the band
 * prefix in initialise, and every id is also passed on to all slots.
 */
#include "engine/VelkVORNIX_BandSignalProcessor.h"

#include <cmath>

namespace
{
    // Gain that moves linearly from `from` to `to` across the block.
    void applyGainRamp (float* samples, int n, float from, float to) noexcept
    {
        if (from == to)
        {
            if (from == 0.0f)
                juce::FloatVectorOperations::clear (samples, n);
            else if (from != 1.0f)
                juce::FloatVectorOperations::multiply (samples, from, n);
            return;
        }

        // Callers pass n > 0; the gain reaches `to` only one sample past the block, so from 1 to
        // 0.5 over 4 samples gives 1, 0.875, 0.75, 0.625 and the next block starts at 0.5.
        const float increment = (to - from) / (float) n;

        for (int i = 0; i < n; ++i)
            samples[i] *= from + (float) i * increment;
    }

    int rampLength (float rate, double k) noexcept { return LinearRamp::lengthFor (rate, k); }
}

VelkVORNIX_BandSignalProcessor::VelkVORNIX_BandSignalProcessor (int band)
    : bandIndex (band)
{
    initialise();

    for (int s = 0; s < numSlots; ++s)
        slots.add (new VelkVORNIX_FxSlotProcessor (bandIndex, s, false));

    inputGain.setLength (rampLength (sampleRate, 0.0003));
    inputGain.setTarget (1.0f);
    outputGain.setLength (rampLength (sampleRate, 0.0003));
    outputGain.setTarget (1.0f);
    panLeft.setLength (rampLength (sampleRate, 0.00025));
    panLeft.setTarget (0.5f);
    panRight.setLength (rampLength (sampleRate, 0.00025));
    panRight.setTarget (0.5f);
    ceilingDb.setLength (rampLength (sampleRate, 0.0004));
    ceilingDb.setTarget (1.0f);

    widthStage.widthFactor.setLength (StereoWidthStage::rampLength);

    limiter = std::make_unique<Limiter2> (sampleRate);
    limiter->setUpStandard();
}

VelkVORNIX_BandSignalProcessor::~VelkVORNIX_BandSignalProcessor()
{
    limiter.reset();

    for (int s = slots.size(); --s >= 0;)
        slots.remove (s);
}

void VelkVORNIX_BandSignalProcessor::initialise()
{
    static const char* const prefixes[] = { "lowband_", "midband_", "highband_" };

    sampleRate = currentRateOrDefault();
    lastInputGain = 1.0f;
    lastLeftGain = lastRightGain = 0.707f;
    // The clamp gives an out-of-range band index the nearest prefix, such as "highband_" for 7.
    idPrefix = prefixes[juce::jlimit (0, 2, bandIndex)];
    slotOrderCode.store (12345);

    inputID = idPrefix + "input";
    outputID = idPrefix + "output";
    widthID = idPrefix + "width";
    panID = idPrefix + "pan";
    limitID = idPrefix + "limit";
}

VelkVORNIX_BandSignalProcessor::SlotOrder VelkVORNIX_BandSignalProcessor::decodeSlotOrder (int code) noexcept
{
    // Each digit minus one is a slot index: 21345 gives {1, 0, 2, 3, 4}, and a 0 digit gives -1,
    // which processSignal skips; a repeated digit runs that slot twice.
    return { (code / 10000) % 10 - 1, (code / 1000) % 10 - 1, (code / 100) % 10 - 1, (code / 10) % 10 - 1, code % 10 - 1 };
}

float VelkVORNIX_BandSignalProcessor::inputGainFor (float knob) noexcept
{
    // t runs -1..1 and is cubed, so the dB curve is flat near the centre: knob 0.5 gives 0 dB
    // (gain 1), 0.75 gives +3 dB (about 1.41) and 1 gives +24 dB (about 15.85).
    const float t = 2.0f * knob - 1.0f;
    return std::pow (10.0f, 24.0f * (t * t * t) / 20.0f);
}

void VelkVORNIX_BandSignalProcessor::panGainsFor (float knob, float& left, float& right) noexcept
{
    const float twoPi = 6.2831855f;
    // left = cos (pi/2 * knob) and right = sin of the same angle, so 0 is hard left and 1 hard
    // right; only the exact centre gets the 1.4 factor, about 0.99 per side instead of 0.707.
    const float c = knob == 0.5f ? 1.4f : 1.0f;
    left = std::cos (twoPi * (0.25f * knob)) * c;
    right = std::cos (twoPi * (0.25f * knob + 0.75f)) * c;
}

void VelkVORNIX_BandSignalProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    if (parameterID == inputID)
    {
        inputGain.setTarget (inputGainFor (value));
    }
    else if (parameterID == outputID)
    {
        outputGain.setTarget (inputGainFor (value));
    }
    else if (parameterID == widthID)
    {
        widthStage.setWidth (value);
    }
    else if (parameterID == panID)
    {
        float l, r;
        panGainsFor (value, l, r);
        panLeft.setTarget (l);
        panRight.setTarget (r);
    }
    else if (parameterID == limitID)
    {
        ceilingDb.setTarget (value > 0.0f ? -0.3f : 12.0f);
    }

    for (auto* slot : slots)
        slot->parameterChanged (parameterID, value);
}

void VelkVORNIX_BandSignalProcessor::growBuffers (int numSamples)
{
    // At 512 samples or fewer nothing is resized.
    if (numSamples > 512)
    {
        widthStage.setMaximumBlockSize (numSamples);
        limiter->setMaximumBlockSize (numSamples);
    }
}

void VelkVORNIX_BandSignalProcessor::prepareToPlay (double rate, int maxBlock)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;

        const int length = rampLength (sampleRate, 0.0004);
        inputGain.setLength (length);
        outputGain.setLength (length);
        panLeft.setLength (length);
        panRight.setLength (length);
        widthStage.widthFactor.setLength (StereoWidthStage::rampLength);
        limiter->setSampleRate (sampleRate);
    }

    if (maxBlock > 0 && maxBlock != largestBlock)
    {
        growBuffers (maxBlock);
        largestBlock = maxBlock;
    }

    for (auto* slot : slots)
        slot->prepareToPlay (sampleRate, maxBlock);
}

void VelkVORNIX_BandSignalProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n)
{
    if (n <= 0 || buffer.getNumChannels() < 2)
        return;

    // A block longer than prepareToPlay announced grows the buffers here, on the audio thread.
    if (n > largestBlock)
    {
        largestBlock = n;
        growBuffers (n);
    }

    if (! playHeadPassed)
    {
        for (auto* slot : slots)
            slot->setPlayHead (getPlayHead());

        playHeadPassed = true;
    }

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    const float in = inputGain.next();
    applyGainRamp (left, n, lastInputGain, in);
    applyGainRamp (right, n, lastInputGain, in);
    lastInputGain = in;

    for (int index : getSlotOrder())
        if (index >= 0 && index < numSlots)
            slots.getUnchecked (index)->processSignal (buffer, midi, n);

    widthStage.process (left, right, n);

    const float l = panLeft.next();
    const float r = panRight.next();
    const float o = outputGain.next();
    applyGainRamp (left, n, lastLeftGain, l * o);
    applyGainRamp (right, n, lastRightGain, r * o);
    lastLeftGain = l * o;
    lastRightGain = r * o;

    // The ceiling is converted to linear only while its ramp moves; -0.3 dB gives about 0.966.
    if (ceilingDb.isRunning())
    {
        const float v = ceilingDb.next();
        limiter->ceilingDb = v;
        limiter->ceiling = std::pow (10.0f, v * 0.05f);
    }

    limiter->process (left, right, n);
}
