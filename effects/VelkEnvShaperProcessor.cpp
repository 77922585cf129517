/*
 * Shapes transients on a stereo pair with one shared detector: the rectified sum of both channels
 * drives four envelope followers, whose attack difference (fast minus slow) and sustain difference
 * (two release speeds) form one control value c per sample. Knob setters map a knob to a position,
 * and positions to per-sample follower coefficients. process adds c times a tone-filtered copy to
 * each channel, saturates it, applies a block-stepped gain and mixes in the dry ramp. One core
 * serves both channels.
 */
#include "effects/VelkEnvShaperProcessor.h"
#include "effects/DynamicsDsp.h"

namespace
{
    // Dry-level glide of 0.4 ms; its length in samples is recomputed on every rate change.
    constexpr double dryRampSeconds = 0.0004;

    // Rise of the attack followers for attack position a: the fast one above neutral, the slow one below.
    float attackRise (double exponent) noexcept { return (float) std::pow (10.0, exponent); }
    // 10^-1.5, about 0.0316 per sample: the rise both attack followers share at position 0.5, so
    // their difference is zero when they start equal.
    const float neutralAttackRise = attackRise (-1.5);

    // Release of the sustain followers: 1 - 10^exponent.
    float sustainRelease (double exponent) noexcept { return (float) (1.0 - std::pow (10.0, exponent)); }
    // Position 0.5 gives 1 - 10^-4.5, about 0.99997, which both sustain followers use at neutral.
    const float neutralSustainRelease = sustainRelease (-3.15 - 2.7 * 0.5);
}

//==============================================================================
EnvShaperCore::EnvShaperCore (float rate)
    : sampleRate (rate > 0.0f ? rate : 44100.0f)
{
    resizeBuffers (512);
    dry.setLength (LinearRamp::lengthFor (sampleRate, dryRampSeconds));
    // fastAttack and the other follower coefficients have no initialiser in the class; this call
    // gives them values before the first process.
    updateDerived();
}

void EnvShaperCore::updateDerived() noexcept
{
    // Level position 0.5 gives 10^0 = 1; the range runs from 0.1 at 0 to 10 at 1.
    outputFactor = (float) std::pow (10.0, 2.0 * (double) levelPosition - 1.0);

    const float p = tonePosition;

    // Up to 0.5 the tone filter is a one-pole low-pass with K + L = 1 (unity at DC); at the
    // default 0.48, K = 0.964 and L = 0.036.
    if (p <= 0.5f)
    {
        toneK = 1.8f * p + 0.1f;
        toneL = 1.0f - toneK;
        toneG = 0.0f;
    }
    else
    {
        // Above 0.5 K turns negative and G adds the sample itself, so G*u + filter loses its DC:
        // at 0.75, K = -0.4 and L = 0.6, the filter's DC gain is -0.4/0.4 = -1, and adding u gives
        // 0.
        toneK = 0.8f - 1.6f * p;
        toneL = toneK + 1.0f;
        toneG = 1.0f;
    }

    updateAttackCoefficients();
    attackFollowerRelease = (float) (1.0 - std::pow (10.0, -4.0 * (double) attackFollowerReleasePosition - 2.0));
    sustainFollowerAttack = (float) std::pow (10.0, -4.0 * (double) sustainFollowerAttackPosition);
    updateSustainReleases();
}

void EnvShaperCore::updateAttackCoefficients() noexcept
{
    const double a = attackPosition;

    // Above 0.5 the slow follower slows further, so fast minus slow turns positive when the level
    // jumps; at 1 its rise is 10^-4. Both branches give 10^-1.5 at 0.5, so the law is continuous.
    if (a > 0.5)
    {
        fastAttack = neutralAttackRise;
        slowAttack = attackRise (1.0 - 5.0 * a);
    }
    else
    {
        // Below 0.5 the fast follower slows instead (10^-4 at 0), which makes the difference
        // negative and cuts attacks.
        fastAttack = attackRise (5.0 * a - 4.0);
        slowAttack = neutralAttackRise;
    }
}

void EnvShaperCore::updateSustainReleases() noexcept
{
    const double b = sustainPosition;

    // Above 0.5 the second follower releases faster (1 - 10^-3.15 at 1), so envelopes[2] -
    // envelopes[3] grows while the level falls; below 0.5 the first one releases faster and the
    // sum turns negative.
    if (b > 0.5)
    {
        sustainRelease1 = neutralSustainRelease;
        sustainRelease2 = sustainRelease (2.7 * b - 5.85);
    }
    else
    {
        sustainRelease1 = sustainRelease (-3.15 - 2.7 * b);
        sustainRelease2 = neutralSustainRelease;
    }
}

void EnvShaperCore::reset() noexcept
{
    gain = 1.0f;
    wetLevel = 1.0f;
    previousWetGain = 1.0f;
    rawAttack = 0.0f;
    rawSustain = 0.0f;
    attackBoost = true;
    sustainBoost = true;
    // These positions match setAttackKnob(0) and setSustainKnob(0) with boost on, so the raw knobs
    // and positions agree after a reset.
    attackPosition = 0.5f;
    sustainPosition = 0.5f;
    fastAttack = slowAttack = neutralAttackRise;
    sustainRelease1 = sustainRelease2 = neutralSustainRelease;

    for (auto& e : envelopes)
        e = 0.0f;
    filterStates[0] = filterStates[1] = 0.0f;

    levelPosition = 0.5f;
    tonePosition = 0.48f;
    attackFollowerReleasePosition = 0.35f;
    sustainFollowerAttackPosition = 0.35f;

    dry.setTarget (velk::dryAtFullWet());
}

void EnvShaperCore::setSampleRate (float rate) noexcept
{
    // the follower coefficients are per sample: only the dry ramp follows the rate
    sampleRate = rate;
    dry.setLength (LinearRamp::lengthFor (sampleRate, dryRampSeconds));
}

void EnvShaperCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (wet, 2, numSamples);
    velk::resizeWorkBuffer (squares, 2, numSamples);
}

void EnvShaperCore::setAttackKnob (float v) noexcept
{
    rawAttack = v;
    // Boost maps the knob to 0.5..1, cut to 0.5 down to 0.005; the raw value is kept so that a
    // later cut toggle can remap it.
    attackPosition = attackBoost ? 0.5f + 0.5f * v : 0.5f - 0.495f * v;
    updateAttackCoefficients();
}

void EnvShaperCore::setSustainKnob (float v) noexcept
{
    rawSustain = v;
    sustainPosition = sustainBoost ? 0.5f + 0.5f * v : 0.5f - 0.4f * v;
    updateSustainReleases();
}

void EnvShaperCore::setAttackCut (bool cut) noexcept
{
    attackBoost = ! cut;
    setAttackKnob (rawAttack);
}

void EnvShaperCore::setSustainCut (bool cut) noexcept
{
    sustainBoost = ! cut;
    setSustainKnob (rawSustain);
}

void EnvShaperCore::setGain (float v) noexcept
{
    gain = velk::gainKnob (v);
}

void EnvShaperCore::setDryWet (float v) noexcept
{
    velk::setDryWet (dry, wetLevel, v);
}

float EnvShaperCore::saturate (float x, float q) noexcept
{
    const float a = std::abs (x);
    // A rational curve with a slope of about 0.9994 at 0 (2.3956318 / 2.3971026) that tends to
    // about ±1.002 for large |x|.
    return x * ((0.8785525f * a + 0.94035017f) * q + 2.4235096f * a + 2.3956318f)
             / (std::abs (x + 0.87663496f * x * a) * (q + 2.363658f) + 2.3971026f);
}

void EnvShaperCore::process (float* left, float* right, int numSamples) noexcept
{
    float* wetL = wet.getWritePointer (0);
    float* wetR = wet.getWritePointer (1);

    // Empty blocks skip the copies but still reach the gain step and dry.next(), so the dry ramp
    // moves once per block.
    if (numSamples > 0)
    {
        juce::FloatVectorOperations::copy (wetL, left, numSamples);
        juce::FloatVectorOperations::copy (wetR, right, numSamples);
    }

    const float rise[4] = { fastAttack, slowAttack, sustainFollowerAttack, sustainFollowerAttack };
    const float fall[4] = { attackFollowerRelease, attackFollowerRelease, sustainRelease1, sustainRelease2 };
    const float K = toneK, L = toneL, G = toneG;

    for (int i = 0; i < numSamples; ++i)
    {
        const float u = wetL[i];
        const float w = wetR[i];

        filterStates[0] = L * filterStates[0] + K * u;
        filterStates[1] = L * filterStates[1] + K * w;

        // One detector for both channels keeps the shaping linked: the same c scales left and
        // right.
        const float d = std::abs (u + w);

        for (int k = 0; k < 4; ++k)
        {
            if (d > envelopes[k])
                envelopes[k] = envelopes[k] + (d - envelopes[k]) * rise[k];
            else
                envelopes[k] = envelopes[k] * fall[k];
        }

        const float c = envelopes[0] - envelopes[1] + envelopes[2] - envelopes[3];

        wetL[i] = (u + (G * u + filterStates[0]) * c) * outputFactor;
        wetR[i] = (w + (G * w + filterStates[1]) * c) * outputFactor;
    }

    // Once envelopes[0] falls under 1e-10, all six follower and filter states are zeroed together.
    bool settled = envelopes[0] < 1.0e-10f;

    // a NaN or Inf input would otherwise stay in the followers or filters for good
    for (float s : { envelopes[0], envelopes[1], envelopes[2], envelopes[3], filterStates[0], filterStates[1] })
        settled = settled || ! std::isfinite (s);

    if (settled)
    {
        for (auto& e : envelopes)
            e = 0.0f;
        filterStates[0] = filterStates[1] = 0.0f;
    }

    for (int ch = 0; ch < 2; ++ch)
    {
        float* x = ch == 0 ? wetL : wetR;
        float* q = squares.getWritePointer (ch);

        if (numSamples > 0)
            juce::FloatVectorOperations::multiply (q, x, x, numSamples);

        for (int i = 0; i < numSamples; ++i)
            x[i] = saturate (x[i], q[i]);
    }

    const float wetGain = gain * wetLevel;
    velk::stepBlockGain (wetL, wetR, numSamples, previousWetGain, wetGain);

    const float dryLevel = dry.next();
    velk::mixDryAndWet (left, wetL, dryLevel, numSamples);
    velk::mixDryAndWet (right, wetR, dryLevel, numSamples);
}

//==============================================================================
// Its dry ramp moves once per block, empty blocks included.
VelkEnvShaperProcessor::VelkEnvShaperProcessor() : StereoCoreEffect (EmptyBlocks::process) {}

VelkEnvShaperProcessor::~VelkEnvShaperProcessor() = default;

std::unique_ptr<EnvShaperCore> VelkEnvShaperProcessor::createCore (int, float rate) const
{
    return std::make_unique<EnvShaperCore> (rate);
}

void VelkEnvShaperProcessor::setControl (int index, float v)
{
    // A single core handles both channels, so controls go straight to it; indices 4 and 5 are
    // ignored here.
    auto& core = *getCore();

    switch (index)
    {
        case 0: core.setAttackKnob (v); break;
        case 1: core.setSustainKnob (v); break;
        case 2: core.setGain (v); break;
        case 3: core.setDryWet (v); break;
        case 6: core.setAttackCut (v > 0.0f); break;
        case 7: core.setSustainCut (v > 0.0f); break;
        default: break;
    }
}

void VelkEnvShaperProcessor::processCores (juce::AudioBuffer<float>& buffer, int numSamples)
{
    getCore()->process (buffer.getWritePointer (0), buffer.getWritePointer (1), numSamples);
}
