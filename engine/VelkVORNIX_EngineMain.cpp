/*
 * Runs the whole engine per block in processEngine. With master bypass on, the input leaves
 * through a latency-matched delay line. Otherwise the input gets the master gain (skipped on
 * silent blocks) and is split per channel into three bands; each band is copied to its own stereo
 * buffer, processed unless bypassed, and muted by a ramped gain. The bands are then summed back
 * into the host buffer for the master slot, the optional equaliser, output gain and pan, and the
 * optional master limiter. Parameter changes only set atomics and ramp targets here and are
 * forwarded to every child; work buffers start at 512 samples and grow only for a longer block.
 */
#include "engine/VelkVORNIX_EngineMain.h"

#include <cmath>
#include "engine/DspMath.h"
#include "engine/ThreeBandSplitProcessor.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "engine/Velk3BandEqProcessor.h"
#include "engine/Limiter2.h"

namespace
{
    using FVO = juce::FloatVectorOperations;

    // A gain of exactly 1 is skipped; 0 clears.
    void applyGain (float* samples, int n, float gain) noexcept
    {
        if (gain == 1.0f)
            return;

        if (gain == 0.0f)
            FVO::clear (samples, n);
        else
            FVO::multiply (samples, gain, n);
    }

    float peakOf (const float* samples, int n) noexcept
    {
        const auto range = FVO::findMinAndMax (samples, n);
        // The peak magnitude comes from the extremes: a block ranging -0.8..0.5 gives 0.8.
        return juce::jmax (-range.getStart(), range.getEnd());
    }

    constexpr double muteK = 0.0004, masterGainK = 0.00045, masterPanK = 0.0005;

    const char* const muteIds[] = { "lowband_mute", "midband_mute", "highband_mute" };
    const char* const bypassIds[] = { "lowband_bypass", "midband_bypass", "highband_bypass" };
}

VelkVORNIX_EngineMain::VelkVORNIX_EngineMain()
    : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                             .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    splitBufferLeft.clear();
    splitBufferRight.clear();

    for (auto& b : bandBuffers)
    {
        // 512 matches the split buffers' initial size; resizeWorkBuffers leaves both alone until a
        // longer block arrives.
        b.setSize (2, 512);
        b.clear();
    }

    for (auto& m : meterLevels)
        m.store (0.0f);

    for (auto& b : bandBypassed)
        b.store (false);

    sampleRate = 44100.0f;

    splitLeft = std::make_unique<ThreeBandSplitProcessor>();
    splitRight = std::make_unique<ThreeBandSplitProcessor>();

    for (int band = 0; band < 3; ++band)
    {
        bands[(size_t) band] = std::make_unique<VelkVORNIX_BandSignalProcessor> (band);
        muteGain[(size_t) band].setLength (LinearRamp::lengthFor (sampleRate, muteK));
        // Target 0 is the muted state, so a band is heard only once its mute id arrives with 0.
        muteGain[(size_t) band].setTarget (0.0f);
    }

    masterEq = std::make_unique<Velk3BandEqProcessor>();

    inputGain.setLength (LinearRamp::lengthFor (sampleRate, masterGainK));
    // Master input and output start at target 0 until master_input and master_output arrive.
    inputGain.setTarget (0.0f);
    outputGain.setLength (LinearRamp::lengthFor (sampleRate, masterGainK));
    outputGain.setTarget (0.0f);

    panLeft.setLength (LinearRamp::lengthFor (sampleRate, masterPanK));
    // Close to sqrt (0.5) * 1.35, the value master_pan 0.5 gives each side.
    panLeft.setTarget (0.95445f);
    panRight.setLength (LinearRamp::lengthFor (sampleRate, masterPanK));
    panRight.setTarget (0.95445f);

    masterSlot = std::make_unique<VelkVORNIX_FxSlotProcessor> (0, 0, true);

    masterLimiter = std::make_unique<Limiter2> (sampleRate);
    masterLimiter->setUpStandard();

    meterCountdown = 0;
}

VelkVORNIX_EngineMain::~VelkVORNIX_EngineMain()
{
    splitLeft.reset();
    splitRight.reset();

    for (auto& band : bands)
        band.reset();

    masterEq.reset();
    masterSlot.reset();
    masterLimiter.reset();
}

float VelkVORNIX_EngineMain::masterGainFor (float knob) noexcept
{
    // Knob 0..1 maps to -12..+12 dB: 0.5 gives 1 and 1 gives about 3.98.
    return std::pow (10.0f, (24.0f * knob - 12.0f) * 0.05f);
}

void VelkVORNIX_EngineMain::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    juce::AudioProcessor::setPlayHead (newPlayHead);
}

void VelkVORNIX_EngineMain::parameterChanged (const juce::String& id, float value)
{
    // A value that is not a number would poison every filter and ramp it reaches.
    if (! std::isfinite (value))
        return;

    // A band match ends the band loop and skips the master ids; the forwarding below happens
    // either way.
    bool matched = false;

    for (int band = 0; band < 3 && ! matched; ++band)
    {
        if (id == muteIds[band])
        {
            muteGain[(size_t) band].setTarget (value > 0.0f ? 0.0f : 1.0f);
            matched = true;
        }
        else if (id == bypassIds[band])
        {
            bandBypassed[(size_t) band].store (value > 0.0f, std::memory_order_relaxed);
            matched = true;
        }
    }

    if (! matched)
    {
        if (id == "mastereq_onoff")
            eqOn.store (value > 0.0f, std::memory_order_relaxed);
        else if (id == "master_limit")
            limiterOn.store (value > 0.0f, std::memory_order_relaxed);
        else if (id == "master_bypass")
            masterBypassed.store (value > 0.0f, std::memory_order_relaxed);
        else if (id == "master_input")
            inputGain.setTarget (masterGainFor (value));
        else if (id == "master_output")
            outputGain.setTarget (masterGainFor (value));
        else if (id == "master_pan")
        {
            // The squares of the two gains add to about 1.35 squared: 0 gives left 1.35 and right
            // 0, and 0.5 gives about 0.95 each.
            panLeft.setTarget (approxSqrt (1.0f - value) * 1.35f);
            panRight.setTarget (approxSqrt (value) * 1.35f);
        }
    }

    for (auto& band : bands)
        band->parameterChanged (id, value);

    splitLeft->parameterChanged (id, value);
    splitRight->parameterChanged (id, value);
    masterEq->parameterChanged (id, value);
    masterSlot->parameterChanged (id, value);
}

void VelkVORNIX_EngineMain::setBandSlotOrder (int band, int slotOrderCode)
{
    // A band outside 0..2 is ignored.
    if (band >= 0 && band < 3)
        bands[(size_t) band]->setSlotOrderCode (slotOrderCode);
}

void VelkVORNIX_EngineMain::resizeWorkBuffers (int n)
{
    // Up to 512 samples, the buffers built in the constructor already fit.
    if (n <= 512)
        return;

    // Memory already held is reused, so only a block longer than any before allocates.
    splitBufferLeft.setSize (3, n, false, true, true);
    splitBufferRight.setSize (3, n, false, true, true);

    for (auto& b : bandBuffers)
        b.setSize (2, n, false, true, true);

    masterLimiter->setMaximumBlockSize (n);
}

void VelkVORNIX_EngineMain::prepareToPlay (double rate, int maxBlock)
{
    // A rate the host cannot mean keeps the one in use.
    if (! VelkFxProcessorBase::isUsableRate (rate))
        rate = sampleRate;

    setPlayConfigDetails (2, 2, rate, juce::jmax (1, maxBlock));

    // Ramps and the limiter are rebuilt only when the rate really changes.
    if ((float) rate != sampleRate)
    {
        sampleRate = (float) rate;
        inputGain.setLength (LinearRamp::lengthFor (sampleRate, masterGainK));
        outputGain.setLength (LinearRamp::lengthFor (sampleRate, masterGainK));
        masterLimiter->setSampleRate (sampleRate);

        for (auto& m : muteGain)
            m.setLength (LinearRamp::lengthFor (sampleRate, muteK));
    }

    if (maxBlock > 0 && maxBlock != largestBlock)
    {
        largestBlock = maxBlock;
        resizeWorkBuffers (maxBlock);
    }

    // With no usable block size the children still get one: maxBlock 0 with largestBlock 1024
    // gives 1024, and with nothing seen yet, 512.
    const int childBlock = maxBlock > 0 ? maxBlock : juce::jmax (512, largestBlock);

    splitLeft->prepareToPlay (sampleRate, childBlock);
    splitRight->prepareToPlay (sampleRate, childBlock);

    for (auto& band : bands)
        band->prepareToPlay (sampleRate, childBlock);

    masterSlot->prepareToPlay (sampleRate, childBlock);
    masterEq->prepareToPlay (sampleRate, childBlock);
}

int VelkVORNIX_EngineMain::pathLatencySamples() const noexcept
{
    // For example, 220 samples with the master limiter off, and 220 plus its look-ahead with it
    // on.
    return bandLatencySamples + (limiterOn.load (std::memory_order_relaxed) ? masterLimiter->lookAhead : 0);
}

void VelkVORNIX_EngineMain::processBypassed (juce::AudioBuffer<float>& buffer, int n)
{
    if (n <= 0 || buffer.getNumChannels() < 2)
        return;

    n = juce::jmin (n, buffer.getNumSamples());
    // The delay follows pathLatencySamples, so it changes with the master limiter switch.
    bypassLine.process (buffer.getWritePointer (0), buffer.getWritePointer (1), n, pathLatencySamples());
    // Makes the next processed block clear the band limiters first.
    wasBypassed = true;
}

// The limiters' look-ahead lines still hold the audio from before the bypass; played now, it
// would come out after audio that has already left through the bypass.
void VelkVORNIX_EngineMain::resumeAfterBypass() noexcept
{
    wasBypassed = false;

    for (auto& band : bands)
        band->getLimiter().clearState();

    limiterRan = false; // the master limiter starts empty too
}

void VelkVORNIX_EngineMain::writeMeter (int index, const float* samples, int n) noexcept
{
    meterLevels[(size_t) index].store (juce::jlimit (0.0f, 2.0f, peakOf (samples, n)), std::memory_order_relaxed);
}

void VelkVORNIX_EngineMain::processEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int n)
{
    if (n <= 0 || buffer.getNumChannels() < 2)
        return;

    n = juce::jmin (n, buffer.getNumSamples());

    // A block longer than announced resizes here, on the audio thread, before any buffer is
    // touched.
    if (n > largestBlock)
    {
        largestBlock = n;
        resizeWorkBuffers (n);
    }

    if (! playHeadPassed)
    {
        auto* hostPlayHead = getPlayHead();

        for (auto& band : bands)
            band->setPlayHead (hostPlayHead);

        masterSlot->setPlayHead (hostPlayHead);
        playHeadPassed = true;
    }

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    if (masterBypassed.load (std::memory_order_relaxed))
    {
        // The input, bit for bit, but as late as the processed path: the host compensates
        // for the reported latency whichever way the switch stands.
        processBypassed (buffer, n);

        // Band meters read zero while bypassed; only the outputs keep updating.
        for (int m = lowLeft; m <= highRight; ++m)
            meterLevels[(size_t) m].store (0.0f, std::memory_order_relaxed);

        // Post-decrement: the meters are written when the count read is 1 or less, then it
        // restarts at 8, so one block in eight writes.
        if (meterCountdown-- > 1)
            return;

        meterCountdown = 8;
        writeMeter (outLeft, left, n);
        writeMeter (outRight, right, n);
        return;
    }

    // Processed blocks still feed the bypass line, so switching to bypass has recent input to
    // delay.
    bypassLine.write (left, right, n);

    if (wasBypassed)
        resumeAfterBypass();

    // Master input gain, only on a block that is not silent.
    float inputPeak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        inputPeak = juce::jmax (inputPeak, peakOf (buffer.getReadPointer (ch), n));

    // Taken every block, silent or not, so the ramp's timing does not depend on the signal.
    const float g = inputGain.next();
    const bool hasSignal = inputPeak > silenceThreshold;

    // A silent block keeps its samples untouched; the crossovers learn this through hasSignal.
    if (hasSignal)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            applyGain (buffer.getWritePointer (ch), n, g);

    // Crossovers, one per channel.
    FVO::copy (splitBufferLeft.getWritePointer (0), left, n);
    FVO::copy (splitBufferRight.getWritePointer (0), right, n);

    splitLeft->hasSignal = hasSignal;
    splitRight->hasSignal = hasSignal;
    // Each crossover reads channel 0 of its split buffer; afterwards channel b is read as band b.
    splitLeft->processSignal (splitBufferLeft, midi, n);
    splitRight->processSignal (splitBufferRight, midi, n);

    // Band chains, then the mute gains, which always multiply.
    for (int band = 0; band < 3; ++band)
    {
        auto& b = bandBuffers[(size_t) band];
        FVO::copy (b.getWritePointer (0), splitBufferLeft.getReadPointer (band), n);
        FVO::copy (b.getWritePointer (1), splitBufferRight.getReadPointer (band), n);
    }

    // A bypassed band's buffer keeps the crossover output unprocessed, but still goes through its
    // mute gain.
    for (int band = 0; band < 3; ++band)
        if (! bandBypassed[(size_t) band].load (std::memory_order_relaxed))
            bands[(size_t) band]->processSignal (bandBuffers[(size_t) band], midi, n);

    for (int band = 0; band < 3; ++band)
    {
        // The mute ramps advance every block, whether the band ran or not.
        const float m = muteGain[(size_t) band].next();
        auto& b = bandBuffers[(size_t) band];
        FVO::multiply (b.getWritePointer (0), m, n);
        FVO::multiply (b.getWritePointer (1), m, n);
    }

    // Band meters use the same count as the output meters: when it reads 1 here it falls to 0, so
    // the check at the end writes the outputs in the same block.
    if (meterCountdown-- <= 1)
        for (int band = 0; band < 3; ++band)
            for (int ch = 0; ch < 2; ++ch)
                writeMeter (lowLeft + 2 * band + ch, bandBuffers[(size_t) band].getReadPointer (ch), n);

    // Sum of the bands.
    FVO::add (left, bandBuffers[0].getReadPointer (0), bandBuffers[1].getReadPointer (0), n);
    // The three-pointer add overwrote the host input with bands 0 and 1; band 2 is added on top.
    FVO::add (left, bandBuffers[2].getReadPointer (0), n);
    FVO::add (right, bandBuffers[0].getReadPointer (1), bandBuffers[1].getReadPointer (1), n);
    FVO::add (right, bandBuffers[2].getReadPointer (1), n);

    masterSlot->processSignal (buffer, midi, n);

    if (eqOn.load (std::memory_order_relaxed))
        masterEq->processSignal (buffer, midi, n);

    const float o = outputGain.next();
    const float l = panLeft.next();
    const float r = panRight.next();
    // Output gain and pan are one constant per side for the whole block.
    applyGain (left, n, o * l);
    applyGain (right, n, o * r);

    if (limiterOn.load (std::memory_order_relaxed))
    {
        // Switched back on: start from an empty look-ahead rather than replaying the few
        // milliseconds held from the moment it was switched off.
        if (! limiterRan)
            masterLimiter->clearState();

        masterLimiter->process (left, right, n);
        limiterRan = true;
    }
    else
    {
        limiterRan = false;
    }

    if (meterCountdown > 0)
        return;

    meterCountdown = 8;
    writeMeter (outLeft, left, n);
    writeMeter (outRight, right, n);
}
