/*
 * Runs the plate reverb one block at a time. ReverbCore averages the inputs to mono and steps the
 * pre-delay glide. It passes the block through ReverbInputSection (pre-delay, low-pass, four
 * diffusers) and copies the result into both tank channels. It then runs the cross-coupled
 * ReverbTank, scales the wet pair and adds it to the dry signal. Every stage sizes its lines from
 * the rate it is given, so setSampleRate reaches the input section, the tank and the mix ramp
 * together. Knobs only set ramp targets, the ramps advance once per block, and reset restores
 * default targets and silences every line.
 */
#include "effects/ReverbCore.h"

#include "effects/DynamicsDsp.h"

namespace
{
    // These are passed with the rate to LinearRamp::lengthFor to size the pre-delay ramp and the
    // decay, damping and mix ramps.
    constexpr double preDelayK = 0.0002;
    constexpr double rampK = 0.0004;

    constexpr float inputCutoff = 8000.0f;
    constexpr float tankDampingCutoff = 6000.0f;
    constexpr float wetScale = 1.2f;

    // Values a reset puts back (the knob defaults 0.3, 0.5, 0.5, 0.5).
    constexpr float resetPreDelay = 0.0064519485f;
    // Check: preDelaySeconds(0.3) = exp(0.3 × 6.214608 − 6.9077554) ≈ exp(−5.0434) ≈ 0.00645 s.
    // dampingCutoff(0.5) = ((2.828 − 1) / −7 + 1) × 1100 + 800 ≈ 1612.7 Hz.
    constexpr float resetDecay = 0.81f;
    constexpr float resetDamping = 1612.6758f;
    constexpr float resetMix = 0.5f;
}

//==============================================================================
void ReverbPreDelay::allocate (float rate)
{
    sampleRate = rate;
    // One second of line at the rate covers every pre-delay the knob can set; preDelaySeconds tops
    // out at 0.5 s.
    line.setLength (velk::DelayLine::lengthFor (1.0, rate));
    tap.forgetTime();
    tap.state = 0.0f;
}

void ReverbPreDelay::clear() noexcept
{
    line.clear();
    tap.state = 0.0f;
}

void ReverbPreDelay::advanceBlock() noexcept
{
    // The position moves only while the ramp still has steps. A settled time leaves the position
    // from the last step in place and costs nothing per block.
    if (delayRamp.stepsLeft > 0)
    {
        delayRamp.next();
        followRamp();
    }
}

void ReverbPreDelay::followRamp() noexcept
{
    // Seconds times rate gives the read position in samples. At 48 kHz the reset time of 0.00645 s
    // is about 310 samples.
    tap.setWrappedPosition (line, delayRamp.current * sampleRate);
}

//==============================================================================
ReverbSineLfo::ReverbSineLfo (float rate)
    : sampleRate (rate), increment (0.1f / rate)
{
    // These are 257 points of one sine period. Entry 257 is set to 0, the next point of the period
    // (sin 2π = 0), so read can interpolate up to that index.
    for (int i = 0; i < 257; ++i)
        table[(size_t) i] = std::sin (6.2831855f * (float) i / 257.0f);

    table[257] = 0.0f;
}

float ReverbSineLfo::read() noexcept
{
    const float t = phase * 256.0f;
    // phase runs from 0 to 1, so t runs from 0 to 256. Clamping k to 256 keeps k + 1 inside the
    // 258-entry table.
    const int k = juce::jlimit (0, 256, (int) std::floor (t));
    const float f = t - (float) k;
    float value = (1.0f - f) * table[(size_t) k] + f * table[(size_t) k + 1];

    // The negated comparison also turns a NaN into 0, besides flushing values within 1e-8 of zero.
    if (! (std::abs (value) > 1e-8f))
        value = 0.0f;

    lastValue = value;
    return value;
}

//==============================================================================
void ReverbModulatedAllpass::allocate (float rate)
{
    sampleRate = rate;
    line.setLength (velk::reverb::scaledLength (nominalLength, rate));

    // The sweep keeps its depth in time; its top reaches the line's length exactly, as the
    // nominal length does at 44.1 kHz, so it never reads past the ring.
    nominalSeconds = (float) line.getLength() / rate;
    // Worked at 44.1 kHz with a nominal length of 688: the line holds 688 samples and the centre
    // is 672 samples. The sine sweeps the read from 656 to 688. At 88.2 kHz every figure doubles.
    excursion = 16.0f / velk::reverb::referenceRate;
    centre = nominalSeconds - excursion;
    tap.forgetTime();
    tap.state = 0.0f;
    // A zero countdown makes the first process call look up a read position straight away.
    countdown = 0;
    // Each allocate builds a new LFO, which restarts its phase at 0 with the increment for the new
    // rate.
    lfo = std::make_unique<ReverbSineLfo> (rate);
}

void ReverbModulatedAllpass::clear() noexcept
{
    line.clear();
    tap.state = 0.0f;
}

float ReverbModulatedAllpass::process (float in) noexcept
{
    lfo->advance();

    // Trace: a countdown of 0 refreshes and is then set to 16. The following calls take it to 15,
    // 14 … 1, and the 17th call refreshes again. The position is therefore looked up every 16
    // samples while the LFO advances every sample.
    const bool refresh = countdown <= 1;
    --countdown;

    if (refresh)
    {
        const float value = lfo->read();
        countdown = 16;

        // At the top of the sine the position can land exactly on the ring's length: it wraps.
        tap.setWrappedPosition (line, (value * excursion + centre) * sampleRate);
    }

    // The delayed sample is read before v is written, and the result is d − g v, the same allpass
    // form as ReverbDelayLine.
    const float dm = tap.readAtPosition (line);
    const float v = in + gain * dm;
    line.write (v);
    return dm - gain * v;
}

//==============================================================================
ReverbInputSection::ReverbInputSection (float rate)
    : sampleRate (rate)
{
    // The array order is the processing order. Each length and gain is set before allocate,
    // because allocate sizes the line from nominalLength.
    constexpr int lengths[] = { 142, 107, 379, 277 };
    constexpr float gains[] = { 0.75f, 0.75f, 0.625f, 0.625f };

    for (size_t i = 0; i < diffusers.size(); ++i)
    {
        diffusers[i].nominalLength = lengths[i];
        diffusers[i].gain = gains[i];
        diffusers[i].allocate (rate);
    }

    lowPass.setCutoff (inputCutoff);
    lowPass.setSampleRate (rate);

    preDelay.allocate (rate);
    preDelay.delayRamp.setLength (LinearRamp::lengthFor (rate, preDelayK));
}

void ReverbInputSection::setSampleRate (float rate)
{
    sampleRate = rate;

    for (auto& d : diffusers)
        d.allocate (rate);

    preDelay.allocate (rate);
    preDelay.delayRamp.setLength (LinearRamp::lengthFor (rate, preDelayK));

    // The line starts afresh, but the pre-delay the knob set is kept: read at its time at the
    // new rate rather than one sample behind the input until the knob moves again.
    if (preDelay.delayRamp.current > 0.0f)
        preDelay.followRamp();

    lowPass.setSampleRate (rate);
}

void ReverbInputSection::clear() noexcept
{
    preDelay.clear();
    lowPass.state = 0.0f;

    for (auto& d : diffusers)
        d.clear();
}

void ReverbInputSection::process (float* x, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        // Each sample passes the pre-delay, then the 8 kHz low-pass, then the diffusers in array
        // order.
        float s = preDelay.process (x[i]);
        s = lowPass.processLowPass (s);

        for (auto& d : diffusers)
            s = d.process (s);

        x[i] = s;
    }

    // These states are checked once per block, after the loop, not per sample.
    velk::clearIfNotFinite (preDelay.tap.state);
    velk::clearIfNotFinite (lowPass.state);
}

//==============================================================================
float ReverbTank::Half::process (float in, float decay) noexcept
{
    const float m = modulatedAllpass.process (in);
    const float delayed = firstDelay.process (m);
    // Decay is applied twice per pass: after the damping low-pass, and again on the second delay's
    // output, which becomes the other half's input.
    const float damped = damping.processLowPass (delayed) * decay;
    const float o = allpass.process (damped);
    feedback = secondDelay.process (o) * decay + 1e-25f;
    return o;
}

ReverbTank::ReverbTank (float rate)
    : sampleRate (rate)
{
    struct Lengths { int modulated, first, allpass, second; };

    // The lambda sets every field that the allocate calls read before calling them. setSampleRate
    // later reallocates from these same stored lengths and gains.
    const auto build = [rate] (Half& h, Lengths n)
    {
        h.modulatedAllpass.nominalLength = n.modulated;
        h.modulatedAllpass.gain = 0.7f;
        h.modulatedAllpass.allocate (rate);

        h.firstDelay.nominalLength = n.first;
        h.firstDelay.allocate (rate);

        h.damping.setCutoff (tankDampingCutoff);
        h.damping.setSampleRate (rate);

        h.allpass.nominalLength = n.allpass;
        h.allpass.gain = 0.51f;
        h.allpass.allocate (rate);

        h.secondDelay.nominalLength = n.second;
        h.secondDelay.allocate (rate);

        h.feedback = 0.0f;
    };

    build (left, { 688, 4453, 1800, 3720 });
    build (right, { 908, 4217, 2656, 3163 });

    // From 0 to their first values: glides that the effect's initialise ends.
    const int length = LinearRamp::lengthFor (rate, rampK);
    decayRamp.setLength (length);
    decayRamp.setTarget (0.5f);
    decayRamp.setTarget (resetDecay);
    dampingRamp.setLength (length);
    dampingRamp.setTarget (3098.3877f);
}

void ReverbTank::setSampleRate (float rate)
{
    sampleRate = rate;
    decayRamp.setLength (decayRamp.length);
    dampingRamp.setLength (dampingRamp.length);

    for (auto* h : { &left, &right })
    {
        h->modulatedAllpass.allocate (rate);
        h->firstDelay.allocate (rate);
        h->allpass.allocate (rate);
        h->secondDelay.allocate (rate);
        // The damping takes the ramp's target directly, because the glide has ended there.
        h->damping.cutoff = dampingRamp.target;
        h->damping.setSampleRate (rate);
        h->feedback = 0.0f;
    }
}

void ReverbTank::process (float* l, float* r, int numSamples) noexcept
{
    const float decay = decayRamp.next();

    // The cutoff moves only while its glide runs; once settled, both filters keep the last cutoff.
    if (dampingRamp.stepsLeft > 0)
    {
        const float cutoff = velk::glideStep (dampingRamp);
        left.damping.setCutoff (cutoff);
        right.damping.setCutoff (cutoff);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Both inputs are formed before either half runs, so each half reads the other's feedback
        // from the previous sample. Forming inR after left.process would feed the right half the
        // current sample's value instead.
        const float inL = l[i] + right.feedback;
        const float inR = r[i] + left.feedback;
        l[i] = left.process (inL, decay);
        r[i] = right.process (inR, decay);
    }

    for (auto* h : { &left, &right })
    {
        // Checked once per block: each half's feedback, damping state and modulated allpass tap
        // state.
        velk::clearIfNotFinite (h->feedback);
        velk::clearIfNotFinite (h->damping.state);
        velk::clearIfNotFinite (h->modulatedAllpass.tap.state);
    }
}

void ReverbTank::clear() noexcept
{
    for (auto* h : { &left, &right })
    {
        h->feedback = 0.0f;
        h->damping.state = 0.0f;
        h->modulatedAllpass.clear();
        // The plain tank delays have no clear method of their own, so their lines are cleared
        // directly.
        h->firstDelay.line.clear();
        h->allpass.clear();
        h->secondDelay.line.clear();
    }
}

//==============================================================================
ReverbCore::ReverbCore (float rate)
    : sampleRate (rate)
{
    work.clear();
    input = std::make_unique<ReverbInputSection> (rate);
    tank = std::make_unique<ReverbTank> (rate);

    mixRamp.setLength (LinearRamp::lengthFor (rate, rampK));
    mixRamp.setTarget (resetMix);
}

ReverbCore::~ReverbCore() = default;

void ReverbCore::setSampleRate (float rate)
{
    sampleRate = rate;
    input->setSampleRate (rate);
    tank->setSampleRate (rate);
    mixRamp.setLength (LinearRamp::lengthFor (rate, rampK));
}

void ReverbCore::resizeBuffers (int numSamples)
{
    // The buffer is built with 512 samples, so smaller blocks need no allocation.
    if (numSamples > 512)
        velk::resizeWorkBuffer (work, 2, numSamples);
}

void ReverbCore::reset() noexcept
{
    // lastMixGain goes to stepBlockGain together with the new mix, so it is put back along with
    // the mix target.
    lastMixGain = resetMix;
    input->preDelay.delayRamp.setTarget (resetPreDelay);
    tank->decayRamp.setTarget (resetDecay);
    tank->dampingRamp.setTarget (resetDamping);
    mixRamp.setTarget (resetMix);

    // Left, the reverb falls silent: selected again it must not replay its old pre-delay,
    // diffusers or tank.
    input->clear();
    tank->clear();
}

// preDelaySeconds runs from exp(−6.9078) = 0.001 s at 0 to exp(−0.6931) = 0.5 s at 1.
void ReverbCore::setPreDelayKnob (float v) noexcept { input->preDelay.delayRamp.setTarget (preDelaySeconds (v)); }
void ReverbCore::setDecayKnob (float v) noexcept    { tank->decayRamp.setTarget (decayGain (v)); }
// dampingCutoff falls from 1900 Hz at 0 (exp 0 = 1) to 800 Hz at 1 (exp 2.0794 = 8).
void ReverbCore::setDampingKnob (float v) noexcept  { tank->dampingRamp.setTarget (dampingCutoff (v)); }
// The knob value itself is the target gain of the wet pair.
void ReverbCore::setMixKnob (float v) noexcept      { mixRamp.setTarget (v); }

void ReverbCore::process (float* left, float* right, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    if (numSamples > work.getNumSamples())
        velk::resizeWorkBuffer (work, 2, numSamples); // only a caller that skipped resizeBuffers

    float* w0 = work.getWritePointer (0);
    float* w1 = work.getWritePointer (1);

    // Mono input.
    juce::FloatVectorOperations::add (w0, left, right, numSamples);
    juce::FloatVectorOperations::multiply (w0, 0.5f, numSamples);

    // Stepping the pre-delay before the input section runs means the whole block reads at this
    // block's position.
    input->preDelay.advanceBlock();
    input->process (w0, numSamples);

    // The tank reads both channels as inputs, so the right channel needs the same diffused signal.
    // Without the copy it would still hold the previous block's output.
    juce::FloatVectorOperations::copy (w1, w0, numSamples);
    tank->process (w0, w1, numSamples);

    // wetScale is applied before the mix gain, so a mix of 0.5 adds the wet pair at 0.6.
    juce::FloatVectorOperations::multiply (w0, wetScale, numSamples);
    juce::FloatVectorOperations::multiply (w1, wetScale, numSamples);

    // The mix takes one step per block; stepBlockGain receives both the previous and the new
    // value.
    const float mix = mixRamp.next();
    velk::stepBlockGain (w0, w1, numSamples, lastMixGain, mix);

    // The dry signal always passes at unity.
    juce::FloatVectorOperations::add (left, w0, numSamples);
    juce::FloatVectorOperations::add (right, w1, numSamples);
}
