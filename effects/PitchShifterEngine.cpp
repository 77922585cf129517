/*
 * Shifts the pitch of both channels with a pair of delay-line taps per channel. The taps sweep
 * through a 2205-sample line while a window fades each one out where it wraps. The constructor
 * builds the window table and sizes the lines. The knob setters store shift, offset, detune and
 * direction, then call updateVoiceRates, which turns them into glide targets for the two sawtooth
 * rates. Each process call takes one ramp step and renders the sawtooths. It reads two taps per
 * channel at positions proportional to them, weights and sums the taps, applies the gain and mixes
 * in the dry signal. The work buffers hold 512 samples until resizeBuffers grows them.
 */
#include "effects/PitchShifterEngine.h"

#include "effects/DynamicsDsp.h"
#include "effects/EffectDsp.h"

PitchShifterEngine::PitchShifterEngine()
{
    // Half-cosine fade-in over the first quarter, flat, half-cosine fade-out over the last.
    for (int i = 0; i < windowSize; ++i)
    {
        // The fade-in term starts at cos(−π) = −1 at i = 0, giving 0, and reaches cos 0 = 1 near i
        // = 256. The fade-out term reaches cos(π) at i = 1023, since 2046 / 511.5 − 3 = 1, so both
        // ends of the table sit at 0.
        if (i < 256)
            window[(size_t) i] = 0.5f * (1.0f + std::cos (3.1415f * (2.0f * (float) i / 511.5f - 1.0f)));
        else if (i < 768)
            window[(size_t) i] = 1.0f;
        else
            window[(size_t) i] = 0.5f * (1.0f + std::cos (3.1415f * (2.0f * (float) i / 511.5f - 3.0f)));
    }

    // The entry past the table lets windowAt read index 1024 when a ramp equals exactly 1, and it
    // gives 0 there.
    window[windowSize] = 0.0f;

    leftLine.setLength (lineLength);
    rightLine.setLength (lineLength);

    for (auto* b : { &ramps, &windows, &tapOutputs, &sums })
        b->clear();

    setRampLengths();
}

void PitchShifterEngine::setRampLengths() noexcept
{
    rampA.setLength (rampBlocks);
    rampB.setLength (rampBlocks);
    dryRamp.setLength (rampBlocks);
}

void PitchShifterEngine::clearLines() noexcept
{
    leftLine.clear();
    rightLine.clear();

    for (auto& tap : taps)
        tap.state = 0.0f;
}

void PitchShifterEngine::resizeBuffers (int numSamples)
{
    // The buffers are built with 512 samples, so resizeWorkBuffer runs only for larger blocks.
    if (numSamples <= 512)
        return;

    velk::resizeWorkBuffer (ramps, 4, numSamples);
    velk::resizeWorkBuffer (windows, 4, numSamples);
    velk::resizeWorkBuffer (tapOutputs, 4, numSamples);
    velk::resizeWorkBuffer (sums, 2, numSamples);
}

void PitchShifterEngine::setShiftKnob (float v) noexcept
{
    shift = juce::jlimit (0.001f, 1.0f, velk::expKnob (v));
    updateVoiceRates();
}

void PitchShifterEngine::setOffsetKnob (float v) noexcept
{
    // Maps 0..1 to a multiplier of 1..1.3 on the right voice's shift. Any value above 0 makes
    // process render a separate right voice.
    offset = 1.0f + 0.299999952f * v;
    updateVoiceRates();
}

void PitchShifterEngine::setGainKnob (float v) noexcept { gain = velk::gainKnob (v); }

void PitchShifterEngine::setDryWetKnob (float v) noexcept
{
    velk::setDryWet (dryRamp, wetGain, v);
}

void PitchShifterEngine::setDetune (bool on) noexcept
{
    detune = on;
    updateVoiceRates();
}

void PitchShifterEngine::setUpward (bool up) noexcept
{
    upwardShift = up;
    updateVoiceRates();
}

void PitchShifterEngine::updateVoiceRates() noexcept
{
    float fA, fB;

    if (upwardShift)
    {
        fA = detune ? 0.0700000525f : 1.0f;
        fB = detune ? 0.0499999523f : 1.0f;
    }
    else
    {
        fA = fB = detune ? -0.100000024f : -0.5f;
    }

    // A falling sawtooth shortens the delay and raises the pitch: the rate is -20 h.
    const float hA = shift * fA;
    const float hB = shift * offset * fB;
    // Worked example: upward with no detune at shift 1 gives h = 1 and a target of −20 Hz. The
    // sawtooth then falls 20 / 44100 per sample, which across the 2205-sample line moves a tap one
    // sample per sample, a ratio of 2. Downward at shift 1 gives h = −0.5, a target of +10 Hz and
    // a ratio of 0.5.
    rampA.setTarget (((1.0f + hA) - 1.0f) * -20.0f);
    rampB.setTarget (((1.0f + hB) - 1.0f) * -20.0f);
}

float PitchShifterEngine::windowAt (float ramp) const noexcept
{
    const float j = ramp * (float) windowSize;
    // k is clamped to 0..1024, and from k = 1023 on the neighbour is index 0, which also holds 0.
    // A ramp of 0.5 reads window[512] = 1, and a ramp of 1 reads window[1024] = 0.
    const int k = juce::jlimit (0, windowSize, (int) std::floor (j));
    const float t = j - (float) k;
    const int next = k > windowSize - 2 ? 0 : k + 1;
    return (1.0f - t) * window[(size_t) k] + t * window[(size_t) next];
}

void PitchShifterEngine::process (float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (numSamples > ramps.getNumSamples())
        resizeBuffers (juce::jmax (513, numSamples)); // only a caller that skipped resizeBuffers

    rightVoice = offset != 1.0f;

    // The rate ramps advance one step per block, so each voice's rate is constant within a block
    // and reaches its target after rampBlocks calls.
    const float dA = rampA.next();
    const float dB = rampB.next();

    float* r[4] = { ramps.getWritePointer (0), ramps.getWritePointer (1), ramps.getWritePointer (2), ramps.getWritePointer (3) };
    float* w[4] = { windows.getWritePointer (0), windows.getWritePointer (1), windows.getWritePointer (2), windows.getWritePointer (3) };
    float* y[4] = { tapOutputs.getWritePointer (0), tapOutputs.getWritePointer (1), tapOutputs.getWritePointer (2), tapOutputs.getWritePointer (3) };

    leftGenerator.setRate (dA);
    leftGenerator.render (r[0], r[1], numSamples);

    if (rightVoice)
    {
        rightGenerator.setRate (dB);
        rightGenerator.render (r[2], r[3], numSamples);
    }

    // Windows are computed only for the sawtooths rendered this block. Without a right voice,
    // entries 2 and 3 of r and w hold old data and are never read.
    const int rendered = rightVoice ? 4 : 2;
    for (int c = 0; c < rendered; ++c)
        for (int i = 0; i < numSamples; ++i)
            w[c][i] = windowAt (r[c][i]);

    // Without a voice of its own the right channel's taps follow the left voice.
    const float* rightRampA = rightVoice ? r[2] : r[0];
    const float* rightRampB = rightVoice ? r[3] : r[1];
    const float* rightWindowA = rightVoice ? w[2] : w[0];
    const float* rightWindowB = rightVoice ? w[3] : w[1];

    const auto runTaps = [numSamples] (velk::DelayLine& line, velk::FractionalTap& tapA, velk::FractionalTap& tapB,
                                       const float* rampsA, const float* rampsB, float* outA, float* outB, const float* input)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // A sawtooth at exactly 1 sits on the ring's end and wraps to its start; the window
            // is 0 there.
            tapA.setWrappedPosition (line, rampsA[i] * (float) lineLength);
            // Both taps are read before line.write stores input[i]. The right line still gets its
            // own input and taps even when it follows the left voice's sawtooths.
            outA[i] = tapA.readAtPosition (line);
            tapB.setWrappedPosition (line, rampsB[i] * (float) lineLength);
            outB[i] = tapB.readAtPosition (line);
            line.write (input[i]);
        }
    };

    runTaps (leftLine, taps[0], taps[1], r[0], r[1], y[0], y[1], left);
    runTaps (rightLine, taps[2], taps[3], rightRampA, rightRampB, y[2], y[3], right);

    // The taps are half a cycle apart and the window is flat across its middle half, so at least
    // one weight is 1 at any instant. For example, A at 0.1 is fading in while B at 0.6 is fully
    // open.
    juce::FloatVectorOperations::multiply (y[0], w[0], numSamples);
    juce::FloatVectorOperations::multiply (y[1], w[1], numSamples);
    juce::FloatVectorOperations::multiply (y[2], rightWindowA, numSamples);
    juce::FloatVectorOperations::multiply (y[3], rightWindowB, numSamples);

    float* sumL = sums.getWritePointer (0);
    float* sumR = sums.getWritePointer (1);
    juce::FloatVectorOperations::add (sumL, y[0], y[1], numSamples);
    juce::FloatVectorOperations::add (sumR, y[2], y[3], numSamples);

    // The wet level is the gain knob times the wet share from setDryWetKnob; stepBlockGain
    // receives both the previous and the new product.
    const float outputGain = gain * wetGain;
    velk::stepBlockGain (sumL, sumR, numSamples, previousOutputGain, outputGain);

    // The dry weight also takes one step per block, from the ramp that setDryWetKnob targets.
    const float dry = dryRamp.next();
    velk::mixDryAndWet (left, sumL, dry, numSamples);
    velk::mixDryAndWet (right, sumR, dry, numSamples);
}
