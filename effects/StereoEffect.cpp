/*
 * Carries out the order of calls the header describes: initialise builds the cores and then runs
 * the rate hook again, prepareToPlay passes on only real changes, and processSignal checks each
 * block before the effect's processCores sees it.
 */
#include "effects/StereoEffect.h"

#include "effects/DynamicsDsp.h"

StereoEffect::StereoEffect (EmptyBlocks emptyBlockRule) noexcept : emptyBlocks (emptyBlockRule) {}

StereoEffect::~StereoEffect() = default;

void StereoEffect::initialise()
{
    sampleRate = currentRateOrDefault();
    largestBlock = 0;
    tempo = 120.0f;
    createCores();
    setUpAfterCores();

    // The same rate again: the construction glides end where a rate change would end them.
    sampleRateChanged();
}

void StereoEffect::prepareToPlay (double rate, int hostBlockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
    {
        sampleRate = (float) rate;
        sampleRateChanged();
    }

    if (hostBlockSize != largestBlock)
    {
        // A host size of 512 or fewer keeps the work buffers built at construction, but
        // largestBlock still drops to that size, so processSignal measures later blocks against
        // the host's size.
        if (hostBlockSize > constructionBlockSize)
            resizeBuffers (hostBlockSize);

        largestBlock = hostBlockSize;
    }

    setPlayConfigDetails (2, 2, sampleRate, hostBlockSize);
}

void StereoEffect::setParameter (int controlIndex, float value)
{
    if (hasCores())
        setControl (controlIndex, value);
}

void StereoEffect::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&, int numSamples)
{
    if (! hasCores())
        return;

    startBlock();

    if (buffer.getNumChannels() < 2)
        return;

    const int n = velk::usableSamples (buffer, numSamples);

    if (n == 0 && emptyBlocks == EmptyBlocks::skip)
        return;

    if (n > largestBlock)
    {
        // For example, after a host size of 256, a 600-sample block sets largestBlock to 600 and
        // resizes the work buffers to 600.
        largestBlock = n;

        if (n > constructionBlockSize)
            resizeBuffers (n);
    }

    processCores (buffer, n);
}
