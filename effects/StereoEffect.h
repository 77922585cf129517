#pragma once

#include "engine/VelkFxProcessorBase.h"

// The plumbing that every effect with cores and work buffers shares, written once; the effect
// fills in the hooks below.
// - initialise: the JUCE sample rate (44100 when there is none), largest block 0, tempo 120,
//   then the cores for that rate and the effect's own set-up; last, every glide a new effect
//   starts (most from 0) ends at its target, as a rate change ends it, so an effect's first
//   selection sounds the same whether or not the host has changed the rate since construction.
// - prepareToPlay: a rate that is not finite and positive keeps the one in use (lines sized from
//   it would be empty and every coefficient would divide by it); a new rate goes to the cores. A
//   new block size above 512, the size work buffers are built with, resizes them to exactly that
//   size; the largest block follows the host's block size, also downwards.
// - setParameter: ignored until the cores exist, otherwise the effect's setControl.
// - processSignal: nothing before initialise or for a buffer of fewer than two channels, never
//   more samples than the buffer holds; a block longer than any before grows the work buffers
//   first, the only allocation on the audio thread. So the work buffers always hold at least
//   512 samples and at least the largest block.
class StereoEffect : public VelkFxProcessorBase
{
public:
    // What a block of no samples does: the effects whose ramps move once per block move them on
    // an empty block too (process); the others leave it alone (skip).
    enum class EmptyBlocks { skip, process };

    explicit StereoEffect (EmptyBlocks emptyBlockRule = EmptyBlocks::skip) noexcept;
    ~StereoEffect() override;

    void initialise() final;
    void prepareToPlay (double rate, int hostBlockSize) override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    void setParameter (int controlIndex, float value) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    void processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples) override;

protected:
    // Work buffers are built for this many samples; a host block size up to it keeps them.
    static constexpr int constructionBlockSize = 512;

    // Builds the cores for the stored sample rate, deleting any earlier ones first.
    virtual void createCores() = 0;
    virtual bool hasCores() const noexcept = 0;

    // What the effect holds beside its cores (LFO clock, carrier), set up once the cores exist.
    virtual void setUpAfterCores() {}

    // The stored sample rate has changed: hand it to the cores and whatever else runs at it.
    virtual void sampleRateChanged() = 0;

    // Work buffers to exactly numSamples (more than 512), cleared.
    virtual void resizeBuffers (int numSamples) = 0;

    // A knob (index 0-4) or button (5-8) value, 0..1; only called once the cores exist.
    virtual void setControl (int index, float value) = 0;

    // The first step of every block once the cores exist, before anything is checked.
    virtual void startBlock() {}

    // Both channels of the block in place: numSamples > 0, or 0 with EmptyBlocks::process.
    virtual void processCores (juce::AudioBuffer<float>& buffer, int numSamples) = 0;

private:
    const EmptyBlocks emptyBlocks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoEffect)
};
