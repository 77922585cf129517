/*
 * Runs one channel of the phaser. Each sample passes three allpass stages whose corners follow the
 * squared LFO value, and the chain's output, softly saturated and high-passed, is added to the
 * next input sample. Feedback and depth are read once per block, and the wet block is then scaled,
 * given its gain and mixed with the dry signal. The processor makes one core per channel.
 */
#include "effects/VelkPhaserProcessor.h"

#include "engine/VelkFxProcessorBase.h"

namespace
{
    constexpr double dryK = 0.0004;
    constexpr double feedbackK = 0.0004;
    constexpr double modK = 0.01;

    // Corner in Hz of the one-pole high-pass that every fed-back sample passes through.
    constexpr float feedbackCutoff = 100.0f;
    constexpr float wetScale = 1.1f;

    // Corners at no sweep, the widths added at full sweep, and the corners a new core keeps
    // for rate changes.
    constexpr float restCorners[PhaserCore::numStages] = { 33.0f, 48.0f, 98.0f };
    // At full sweep, stage 0 reaches 33 + 3267 = 3300 Hz and stage 2 reaches 98 + 9702 = 9800 Hz.
    constexpr float sweepWidths[PhaserCore::numStages] = { 3267.0f, 4752.0f, 9702.0f };
    constexpr float storedCorners[PhaserCore::numStages] = { 16.0f, 33.0f, 48.0f };
}

//==============================================================================
float PhaserAllpassStage::coefficientFor (float cornerHz, float period) noexcept
{
    // w is pi times the corner divided by the sample rate, which is half the corner's angle per
    // sample.
    const float w = cornerHz * 3.1415927f * period;
    const float t = velk::tanSeries (w);
    return (t - 1.0f) / (t + 1.0f);
}

//==============================================================================
PhaserCore::PhaserCore (float rate)
{
    sampleRate = VelkFxProcessorBase::isUsableRate (rate) ? rate : 44100.0f;

    for (int i = 0; i < numStages; ++i)
    {
        // The stored corner is set first, because setSampleRate computes the coefficient from it
        // and also clears the stage.
        stages[(size_t) i].frequency = storedCorners[i];
        stages[(size_t) i].setSampleRate (sampleRate);
    }

    feedbackHighPass.cutoff = feedbackCutoff;
    feedbackHighPass.setSampleRate (sampleRate);

    velk::resizeWorkBuffer (work, 1, 512);

    setRampLengths();
    dryRamp.setTarget (0.707f);
    feedbackRamp.setTarget (0.5f);
    modRamp.setTarget (0.5f);
}

void PhaserCore::setRampLengths()
{
    dryRamp.setLength (LinearRamp::lengthFor (sampleRate, dryK));
    feedbackRamp.setLength (LinearRamp::lengthFor (sampleRate, feedbackK));
    modRamp.setLength (LinearRamp::lengthFor (sampleRate, modK));
}

void PhaserCore::setSampleRate (float rate)
{
    // An unusable rate is ignored, and the core keeps its previous rate, coefficients and ramp
    // lengths.
    if (! VelkFxProcessorBase::isUsableRate (rate))
        return;

    sampleRate = rate;

    for (auto& stage : stages)
        stage.setSampleRate (rate);

    feedbackHighPass.setSampleRate (rate);
    setRampLengths();
}

void PhaserCore::resizeBuffers (int numSamples)
{
    velk::resizeWorkBuffer (work, 1, numSamples);
}

void PhaserCore::reset() noexcept
{
    // No old audio rings on in the stages when the phaser is selected again.
    for (auto& stage : stages)
        stage.clearStates();

    // The dry, feedback and mod ramps are left as they are.
    feedbackHighPass.state = 0.0f;
    feedbackSample = 0.0f;
    gain = 1.0f;
    wetLevel = 0.707f;
    previousWetGain = 0.707f;
}

void PhaserCore::setDryWet (float v) noexcept
{
    velk::setDryWet (dryRamp, wetLevel, v);
}

float PhaserCore::cornerHz (int stage, float l) noexcept
{
    return restCorners[stage] + sweepWidths[stage] * l;
}

void PhaserCore::process (float* samples, const float* phases, int numSamples) noexcept
{
    // An empty block, or one longer than the work buffer, returns at once: the audio passes
    // through unchanged and no ramp advances.
    if (numSamples <= 0 || numSamples > work.getNumSamples())
        return;

    feedback = feedbackRamp.next();
    depth = modRamp.next();

    float* w = work.getWritePointer (0);

    for (int k = 0; k < numSamples; ++k)
    {
        const float t = velk::modlaw::triangle (phases[k]);
        // With depth 0.5 and t = 0.5, l = 0.125, which puts stage 0 at 33 + 3267 x 0.125, about
        // 441 Hz.
        const float l = t * t * depth;

        // A NaN or Inf input spoils its own sample through the dry path only.
        float y = (std::isfinite (samples[k]) ? samples[k] : 0.0f) + feedbackSample;

        for (int i = 0; i < numStages; ++i)
            y = stages[(size_t) i].process (y, cornerHz (i, l));

        float s = feedback * y + 1e-25f;
        // Soft saturation: s = 1 gives about 0.78 and s = 2 about 0.94, so large fed-back values
        // are squeezed.
        s = s / (0.28f * s * s + 1.0f);
        // This value is added to the next sample's input, a one-sample delay around the loop.
        feedbackSample = feedbackHighPass.processHighPass (s);

        w[k] = y;
    }

    // Only absurd finite input can overflow the chain; start it afresh rather than keep an Inf.
    bool finite = std::isfinite (feedbackSample) && std::isfinite (feedbackHighPass.state);
    for (const auto& stage : stages)
        finite = finite && stage.isFinite();

    if (! finite)
    {
        for (auto& stage : stages)
            stage.clearStates();

        feedbackHighPass.state = 0.0f;
        feedbackSample = 0.0f;
    }

    juce::FloatVectorOperations::multiply (w, wetScale, numSamples);

    const float wetGain = gain * wetLevel;
    velk::stepBlockGain (w, numSamples, previousWetGain, wetGain);

    velk::mixDryAndWet (samples, w, dryRamp.next(), numSamples);
}

//==============================================================================
VelkPhaserProcessor::VelkPhaserProcessor() : LfoStereoEffect (velk::modlaw::phaserRates, false) {}

VelkPhaserProcessor::~VelkPhaserProcessor() = default;

std::unique_ptr<PhaserCore> VelkPhaserProcessor::createCore (int, float rate) const
{
    return std::make_unique<PhaserCore> (rate);
}

void VelkPhaserProcessor::setControl (int index, float value)
{
    // Rate and width are handled first. Any other index goes to the sweep-knob handler with the
    // phaser's feedback law.
    if (! setRateOrWidth (index, value))
        setSweepKnob (index, value, velk::modlaw::phaserFeedback);
}

void VelkPhaserProcessor::resetControls()
{
    // Mod, FB and D/W at 0.5, Gain at 0.
    setParameter (1, 0.5f);
    setParameter (2, 0.5f);
    setParameter (3, 0.0f);
    setParameter (4, 0.5f);
}
