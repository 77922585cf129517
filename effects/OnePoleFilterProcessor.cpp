#include "effects/OnePoleFilterProcessor.h"
#include "effects/DynamicsDsp.h"

namespace
{
    constexpr double rampSeconds = 0.0004;
}

//==============================================================================
OnePoleFilterCore::OnePoleFilterCore()
{
    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
    lowCut.setLength (length);
    highCut.setLength (length);
    lowCut.setTarget (20.0f);
    highCut.setTarget (18000.0f);

    for (int ch = 0; ch < 2; ++ch)
    {
        highPass[ch].cutoff = 20.0f;
        highPass[ch].setSampleRate (sampleRate);
        lowPass[ch].cutoff = 18000.0f;
        lowPass[ch].setSampleRate (sampleRate);
    }
}

void OnePoleFilterCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
    lowCut.setLength (length);
    highCut.setLength (length);

    // The corners' glides end at their targets and the sections go there with them, so a corner
    // set just before (a restored state) is not lost.
    for (int ch = 0; ch < 2; ++ch)
    {
        lowPass[ch].cutoff = highCut.target;
        lowPass[ch].setSampleRate (sampleRate);
        highPass[ch].cutoff = lowCut.target;
        highPass[ch].setSampleRate (sampleRate);
    }
}

void OnePoleFilterCore::clearStates() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        lowPass[ch].state = highPass[ch].state = 0.0f;
}

void OnePoleFilterCore::followRamps() noexcept
{
    if (lowCut.stepsLeft > 0)
    {
        const float fc = lowCut.next();
        highPass[0].setCutoff (fc);
        highPass[1].setCutoff (fc);
    }

    if (highCut.stepsLeft > 0)
    {
        const float fc = highCut.next();
        lowPass[0].setCutoff (fc);
        lowPass[1].setCutoff (fc);
    }
}

void OnePoleFilterCore::process (float* left, float* right, int numSamples) noexcept
{
    float* channels[2] = { left, right };

    for (int ch = 0; ch < 2; ++ch)
    {
        float* x = channels[ch];
        auto& hp = highPass[ch];
        auto& lp = lowPass[ch];

        for (int i = 0; i < numSamples; ++i)
            x[i] = lp.processLowPass (hp.processHighPass (x[i]));

        // with no reset, a NaN or Inf that got in would stay in the filters for good
        velk::clearIfNotFinite (hp.state);
        velk::clearIfNotFinite (lp.state);
    }
}

//==============================================================================
OnePoleFilterProcessor::OnePoleFilterProcessor() = default;
OnePoleFilterProcessor::~OnePoleFilterProcessor() = default;

void OnePoleFilterProcessor::initialise()
{
    // tempo and largest block keep their construction values
    sampleRate = currentRateOrDefault();
    setPlayConfigDetails (2, 2, 44100.0, 2048);

    // Every glide from construction ends at its target, as a rate change ends it, so the first
    // selection sounds the same at every host rate (no fade-in from 0 at 44.1 kHz only).
    core.setSampleRate (sampleRate);

    const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
    gain.setTarget (1.0f);
    volume.setTarget (1.0f);
    gain.setLength (length);
    volume.setLength (length);
}

void OnePoleFilterProcessor::prepareToPlay (double rate, int newBlockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;
        core.setSampleRate (sampleRate);

        const int length = LinearRamp::lengthFor (sampleRate, rampSeconds);
        gain.setLength (length);
        volume.setLength (length);
    }

    largestBlock = newBlockSize;
    setPlayConfigDetails (2, 2, sampleRate, newBlockSize);
}

void OnePoleFilterProcessor::reset()
{
    // Selected again, it must not play a tail of the audio it held when it was left.
    core.clearStates();
}

void OnePoleFilterProcessor::setParameter (int index, float v)
{
    switch (index)
    {
        case 0: core.lowCut.setTarget (lowCutForKnob (v)); break;
        case 1: core.highCut.setTarget (highCutForKnob (v)); break;
        case 2: gain.setTarget (velk::gainKnob (v)); break;
        case 3: volume.setTarget (v); break;
        default: break;
    }
}

void OnePoleFilterProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    const int n = velk::usableSamples (buffer, numSamples);

    for (int ch = getTotalNumInputChannels(); ch < juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, n);

    largestBlock = juce::jmax (largestBlock, n);

    core.followRamps();

    if (buffer.getNumChannels() < 2)
        return;

    if (n > 0)
        core.process (buffer.getWritePointer (0), buffer.getWritePointer (1), n);

    const float g = gain.next();
    const float vol = volume.next();

    for (int ch = 0; ch < 2; ++ch)
    {
        velk::applyGainUnlessUnity (buffer.getWritePointer (ch), g, n);
        velk::applyGainUnlessUnity (buffer.getWritePointer (ch), vol, n);
    }
}
