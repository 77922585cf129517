#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include "engine/LinearRamp.h"
#include "effects/DelayLine.h"
#include "effects/EffectDsp.h"

// One channel of Chorus, Flanger or Comb Filter: a delay line read at an LFO-swept delay with
// allpass interpolation, its output scaled back into the line through a high-pass, and the
// interpolated delay output (before feedback) as the wet signal, mixed with the dry input.
// The voicing fixes what differs between the three: the delay law, the line length, the input
// low-pass (Chorus), the saturation in the feedback path (Comb), the wet factor and the ramps.
class SweptDelayCore
{
public:
    enum class Law
    {
        chorus,  // base + t^2 x depth x sweep
        flanger, // (1 - depth) x offset + t^2 x sweep + base + 1
        comb     // M x (0.9 t^2 x depth + 0.1), M the "Delay" time in samples
    };

    struct Voicing
    {
        Law law;
        float lineSeconds;
        float baseSeconds, sweepSeconds, offsetSeconds;
        float feedbackCutoff;
        float inputCutoff; // 0: no input low-pass
        bool saturateFeedback;
        float wetScale;
        double modK;            // Mod ramp time constant
        float feedbackAtStart;  // feedback a new core glides to
        float delayTimeAtStart; // seconds, Comb only
    };

    static const Voicing chorus, flanger, comb;

    SweptDelayCore (const Voicing& voicing, float rate);

    void setSampleRate (float rate);
    void resizeBuffers (int numSamples);

    // Empties the line and the interpolation memory; gain 1 and the previous wet gain back to
    // 0.707. The controls' targets are the effect's to put back.
    void reset() noexcept;

    void process (float* samples, const float* phases, int numSamples) noexcept;

    // Controls, physical values (both channels get the same).
    void setDepthTarget (float target) noexcept { modRamp.setTarget (target); }
    void setFeedbackTarget (float target) noexcept { feedbackRamp.setTarget (target); }
    void setDelayTimeTarget (float seconds) noexcept { delayTimeRamp.setTarget (seconds); }
    void setGain (float g) noexcept { gain = g; }
    void setDryWet (float knobValue) noexcept;

    // Delay in samples at a triangle value t (0..1) for a depth and, for Comb, a delay time.
    float delayInSamples (float t, float depth, float delaySeconds) const noexcept;

    float getSampleRate() const noexcept { return sampleRate; }
    const velk::DelayLine& getLine() const noexcept { return line; }
    const LinearRamp& getDryRamp() const noexcept { return dryRamp; }
    const LinearRamp& getFeedbackRamp() const noexcept { return feedbackRamp; }
    const LinearRamp& getModRamp() const noexcept { return modRamp; }
    const LinearRamp& getDelayTimeRamp() const noexcept { return delayTimeRamp; }
    float getWetLevel() const noexcept { return wetLevel; }
    float getGain() const noexcept { return gain; }

private:
    void setRampLengths();
    void updateSpans() noexcept;

    template <Law law>
    float delayFor (float t, float depth, float delaySamples) const noexcept;

    template <Law law>
    void sweep (float* w, const float* phases, int numSamples, float feedback, float depth, float delaySeconds) noexcept;

    const Voicing& voicing;
    float sampleRate = 44100.0f;
    float baseDelay = 0.0f, sweepSpan = 0.0f, offsetSpan = 0.0f;
    float gain = 1.0f, wetLevel = 0.707f, previousWetGain = 0.707f;

    juce::AudioBuffer<float> work;
    LinearRamp dryRamp, feedbackRamp, modRamp, delayTimeRamp;
    velk::OnePoleSection feedbackHighPass, inputLowPass;
    velk::DelayLine line;
    velk::FractionalTap tap;

    JUCE_DECLARE_NON_COPYABLE (SweptDelayCore)
};
