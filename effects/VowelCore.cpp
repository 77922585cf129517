/*
 * Filters each channel through three band-passes whose frequencies and gains glide towards one of
 * five vowel rows. Once per block, a smoothed LFO value scaled by depth sets how many rows to step
 * past the chosen vowel. A new row re-targets all six ramps. The three filtered copies, each with
 * its gain, are summed into the first work channel, scaled by 3, stepped to the output gain and
 * mixed with the ramped dry input.
 */
#include "effects/VowelCore.h"

#include "effects/DynamicsDsp.h"

namespace
{
    constexpr double frequencyK = 0.00065;
    constexpr double gainK = 0.0006;
    constexpr double dryK = 0.0004;
    constexpr double depthK = 0.0004;

    constexpr float wetScale = 3.0f;

    constexpr int numVowels = 5;

    const VowelCore::Formants formants[numVowels] = {
        { { 375.0f, 1810.0f, 2500.0f }, { 0.70794576f, 0.070794575f, 0.044668358f } },
        { { 530.0f, 1500.0f, 2500.0f }, { 0.7943282f, 0.14125375f, 0.06309573f } },
        { { 700.0f, 1200.0f, 2600.0f }, { 0.8912509f, 0.56234133f, 0.039810717f } },
        { { 350.0f, 640.0f, 2550.0f },  { 0.70794576f, 0.11220185f, 0.007079458f } },
        { { 500.0f, 1200.0f, 2675.0f }, { 0.8912509f, 0.31622776f, 0.044668358f } },
    };
}

const VowelCore::Formants& VowelCore::formantRow (int index) noexcept
{
    // Out-of-range indices are clamped to the first or last row.
    return formants[juce::jlimit (0, numVowels - 1, index)];
}

VowelCore::VowelCore (float rate)
    : sampleRate (rate)
{
    work.clear();

    const float startFrequencies[] = { 16.0f, 33.0f, 48.0f };
    for (size_t k = 0; k < filters.size(); ++k)
    {
        // The filters start at these low frequencies and glide up as their ramps are stepped.
        filters[k].frequency = startFrequencies[k];
        filters[k].setSampleRate (rate);
    }

    lfo.waveform = 1;

    // From 0 towards the first vowel; the first block re-targets them from the table anyway.
    setRampLengths();
    const float startTargets[] = { 390.0f, 1990.0f, 2550.0f };
    for (size_t k = 0; k < 3; ++k)
    {
        frequencyRamps[k].setTarget (startTargets[k]);
        gainRamps[k].setTarget (formants[0].gain[k]);
    }
}

void VowelCore::setRampLengths() noexcept
{
    for (auto& r : frequencyRamps)
        r.setLength (LinearRamp::lengthFor (sampleRate, frequencyK));
    for (auto& r : gainRamps)
        r.setLength (LinearRamp::lengthFor (sampleRate, gainK));

    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, dryK));
    depthRamp.setLength (LinearRamp::lengthFor (sampleRate, depthK));
}

void VowelCore::setSampleRate (float rate) noexcept
{
    sampleRate = rate;
    setRampLengths();

    // The frequency ramps have jumped to their targets: the filters go with them, so a glide cut
    // short by the rate change does not leave a formant off its vowel.
    for (size_t k = 0; k < filters.size(); ++k)
    {
        filters[k].frequency = frequencyRamps[k].current;
        filters[k].setSampleRate (rate);
    }
}

void VowelCore::resizeBuffers (int numSamples)
{
    // Blocks up to 512 leave the buffer as it is; process grows it whenever a block exceeds its
    // size.
    if (numSamples > 512)
        velk::resizeWorkBuffer (work, 3, numSamples);
}

void VowelCore::reset() noexcept
{
    // No old audio rings on in the filters when the effect is selected again.
    for (auto& filter : filters)
        filter.s1 = filter.s2 = 0.0f;

    gain = 1.0f;
    wetGain = 1.0f;
    previousOutputGain = 1.0f;
    vowelIndex = 0;
    // The index chosen in process is never negative, so -1 makes the next block re-target every
    // ramp.
    previousFormantIndex = -1;
    depthRamp.setTarget (0.0f);
    dryRamp.setTarget (velk::dryAtFullWet());
}

void VowelCore::process (float* x, const float* phases, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (numSamples > work.getNumSamples())
        velk::resizeWorkBuffer (work, 3, numSamples); // only a caller that skipped resizeBuffers

    const float depth = depthRamp.next();

    // The LFO acts once per block, at the block's first phase.
    smoothedLfo = (smoothedLfo * 19.0f + lfo.read (phases[0])) * 0.05f;
    // Tiny values and NaN, for which the comparison fails, both become 0.
    if (! (std::abs (smoothedLfo) > 1e-8f))
        smoothedLfo = 0.0f;

    // Up to 16 vowel steps at full depth; halves round to even.
    const float steps = juce::jlimit (0.0f, 16.0f, 16.0f * depth * smoothedLfo);
    // For example, depth 0.5 and smoothed LFO 0.4 give 3.2, which rounds to 3; from vowel 3 that
    // is (3 + 3) % 5 = row 1.
    const int index = ((int) std::nearbyint (steps) + juce::jlimit (0, numVowels - 1, vowelIndex)) % numVowels;

    if (index != previousFormantIndex)
    {
        for (size_t k = 0; k < 3; ++k)
        {
            frequencyRamps[k].setTarget (formants[index].frequency[k]);
            gainRamps[k].setTarget (formants[index].gain[k]);
        }

        previousFormantIndex = index;
    }

    float* ch[3] = { work.getWritePointer (0), work.getWritePointer (1), work.getWritePointer (2) };

    for (size_t k = 0; k < 3; ++k)
    {
        juce::FloatVectorOperations::copy (ch[k], x, numSamples);

        // Each filter's frequency changes only while its ramp still has steps left, once per
        // block.
        if (frequencyRamps[k].stepsLeft > 0)
            filters[k].setFrequency (velk::glideStep (frequencyRamps[k]));

        filters[k].process (ch[k], numSamples);
    }

    // The formant gains also step once per block.
    const float g1 = gainRamps[0].next();
    const float g2 = gainRamps[1].next();
    const float g3 = gainRamps[2].next();

    // The first band carries g1 in place, and the other two are added onto it with g2 and g3.
    velk::applyGainUnlessUnity (ch[0], g1, numSamples);
    juce::FloatVectorOperations::addWithMultiply (ch[0], ch[1], g2, numSamples);
    juce::FloatVectorOperations::addWithMultiply (ch[0], ch[2], g3, numSamples);
    juce::FloatVectorOperations::multiply (ch[0], wetScale, numSamples);

    const float outputGain = gain * wetGain;
    velk::stepBlockGain (ch[0], numSamples, previousOutputGain, outputGain);

    // The dry ramp advances once per block, giving one dry level for the whole block.
    velk::mixDryAndWet (x, ch[0], dryRamp.next(), numSamples);
}
