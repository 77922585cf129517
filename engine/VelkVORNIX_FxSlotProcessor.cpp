/*
 * Holds one instance of every effect type, all built in the constructor and stored at the index
 * equal to their type number, and runs only the one currently selected. Host parameter changes
 * arrive through parameterChanged: a control value is stored and passed to the running effect; a
 * type change hands the stored controls to the newly chosen effect, publishes the new type and
 * marks the old one for reset. At the start of each block, processSignal takes the pending reset
 * bits, resets every marked effect except the current one, then runs the current effect unless the
 * slot is switched off. prepareToPlay passes the rate and block size to every effect, not just the
 * selected one.
 */
#include "engine/VelkVORNIX_FxSlotProcessor.h"

#include "effects/VelkBlankProcessor.h"
#include "effects/VelkSimpleDelayProcessor.h"
#include "effects/VelkEnvDelayProcessor.h"
#include "effects/VelkPingPongDelayProcessor.h"
#include "effects/VelkReverbProcessor.h"
#include "effects/VelkChorusProcessor.h"
#include "effects/VelkFlangerProcessor.h"
#include "effects/VelkPhaserProcessor.h"
#include "effects/VelkCombProcessor.h"
#include "effects/VelkTremoloPanProcessor.h"
#include "effects/VelkRndPannerProcessor.h"
#include "effects/VelkRingModProcessor.h"
#include "effects/VelkVowelProcessor.h"
#include "effects/VelkFreqShifterProcessor.h"
#include "effects/VelkPitchShifterProcessor.h"
#include "effects/VelkFoldBackerProcessor.h"
#include "effects/VelkLofiProcessor.h"
#include "effects/VelkOverDriveProcessor.h"
#include "effects/VelkCompressorProcessor.h"
#include "effects/VelkEnvShaperProcessor.h"
#include "effects/VelkGateProcessor.h"
#include "effects/OnePoleFilterProcessor.h"
#include "effects/VelkReverseDelayProcessor.h"
#include "effects/VelkMTapDelayProcessor.h"

namespace
{
    // Order in which a slot's controls are re-sent: knob 1, button 1, knob 2, ..., knob 5.
    constexpr int resendOrder[VelkVORNIX_FxSlotProcessor::numControls] = { 0, 5, 1, 6, 2, 7, 3, 8, 4 };

    // Builds a fresh effect for a type number, and the caller owns it. Numbers with no case give
    // nullptr.
    VelkFxProcessorBase* createEffect (int type)
    {
        switch (type)
        {
            case velk::fxNone:         return new VelkBlankProcessor();
            case velk::fxDelay:        return new VelkSimpleDelayProcessor();
            case velk::fxEnvDelay:     return new VelkEnvDelayProcessor();
            case velk::fxPingPong:     return new VelkPingPongDelayProcessor();
            case velk::fxReverb:       return new VelkReverbProcessor();
            case velk::fxChorus:       return new VelkChorusProcessor();
            case velk::fxFlanger:      return new VelkFlangerProcessor();
            case velk::fxPhaser:       return new VelkPhaserProcessor();
            case velk::fxComb:         return new VelkCombProcessor();
            case velk::fxTremoloPan:   return new VelkTremoloPanProcessor();
            case velk::fxRandomPan:    return new VelkRndPannerProcessor();
            case velk::fxRingMod:      return new VelkRingModProcessor();
            case velk::fxFormant:      return new VelkVowelProcessor();
            case velk::fxFreqShifter:  return new VelkFreqShifterProcessor();
            case velk::fxPitchShifter: return new VelkPitchShifterProcessor();
            case velk::fxClipper:      return new VelkFoldBackerProcessor();
            case velk::fxLofi:         return new VelkLofiProcessor();
            case velk::fxOverDrive:    return new VelkOverDriveProcessor();
            case velk::fxCompressor:   return new VelkCompressorProcessor();
            case velk::fxEnvShaper:    return new VelkEnvShaperProcessor();
            case velk::fxGate:         return new VelkGateProcessor();
            case velk::fxHPLP:         return new OnePoleFilterProcessor();
            case velk::fxReverseDelay: return new VelkReverseDelayProcessor();
            case velk::fxMTapDelay:    return new VelkMTapDelayProcessor();
            default:                   return nullptr;
        }
    }
}

// The stored control values are zeroed first, so a type change that comes before any control
// update hands the new effect zeros. All allocation happens here, so nothing is created later on
// the audio thread.
VelkVORNIX_FxSlotProcessor::VelkVORNIX_FxSlotProcessor (int band, int slot, bool master)
    : bandIndex (band), slotIndex (slot), isMaster (master)
{
    for (auto& v : controlValues)
        v.store (0.0f);

    initialise();
    createEffects();
}

VelkVORNIX_FxSlotProcessor::~VelkVORNIX_FxSlotProcessor()
{
    // OwnedArray::remove deletes each object by default, so the effects are destroyed from the
    // last created to the first.
    for (int i = effects.size(); --i >= 0;)
        effects.remove (i);
}

void VelkVORNIX_FxSlotProcessor::initialise()
{
    sampleRate = currentRateOrDefault();
    slotOff = false;
    largestBlock = 0;
    // Sets two inputs and two outputs with a fixed rate and block size until prepareToPlay passes
    // the host's values.
    setPlayConfigDetails (2, 2, 44100.0, 2048);

    // Cleared so a repeated initialise does not append a second set of IDs; parameterChanged
    // relies on exactly numControls entries.
    controlIDs.clear();

    if (isMaster)
    {
        typeID = "masterfx_type";
        onOffID = "masterfx_onoff";

        // Knobs are added before buttons, so knob k sits at index k-1 and button k at index 4+k,
        // matching numControls' layout.
        for (int k = 1; k <= 5; ++k)
            controlIDs.add ("masterfx_knob" + juce::String (k));
        for (int k = 1; k <= 4; ++k)
            controlIDs.add ("masterfx_button" + juce::String (k));
    }
    else
    {
        static const char* const prefixes[] = { "lowband_", "midband_", "highband_" };
        // bandIndex is clamped to 0..2. For example, band 1 and slot 0 give "midband_fxslot1",
        // "midband_slotonoff1" and "midband_fx1knob3".
        const juce::String prefix (prefixes[juce::jlimit (0, 2, bandIndex)]);
        const juce::String s (slotIndex + 1);

        typeID = prefix + "fxslot" + s;
        onOffID = prefix + "slotonoff" + s;

        for (int k = 1; k <= 5; ++k)
            controlIDs.add (prefix + "fx" + s + "knob" + juce::String (k));
        for (int k = 1; k <= 4; ++k)
            controlIDs.add (prefix + "fx" + s + "button" + juce::String (k));
    }
}

void VelkVORNIX_FxSlotProcessor::createEffects()
{
    // Types are added in order, so effects[type] is the effect for that type; getUnchecked(type)
    // elsewhere depends on this.
    for (int type = 0; type < velk::numEffectTypes; ++type)
    {
        auto* effect = createEffect (type);

        if (type == velk::fxNone)
            effect->setPlayConfigDetails (2, 2, 44100.0, 1024);

        effect->initialise();
        effects.add (effect);
    }

    // The delay effects are cached so processSignal can give them the play head without looking
    // them up.
    delays = { effects[velk::fxDelay], effects[velk::fxEnvDelay], effects[velk::fxPingPong],
               effects[velk::fxReverseDelay], effects[velk::fxMTapDelay] };
}

void VelkVORNIX_FxSlotProcessor::parameterChanged (const juce::String& parameterID, float value)
{
    // The nine control IDs are searched first, and a match returns early. The value is stored
    // before it is forwarded, so a later type switch can resend it.
    for (int p = 0; p < numControls; ++p)
    {
        if (parameterID == controlIDs[p])
        {
            controlValues[(size_t) p].store (value, std::memory_order_relaxed);

            const int type = currentType.load (std::memory_order_relaxed);
            if (isEffectIndex (type))
                effects.getUnchecked (type)->setParameter (p, value);

            return;
        }
    }

    if (parameterID == typeID)
    {
        const int oldType = currentType.load (std::memory_order_relaxed);
        const int newType = velk::effectTypeFromValue (value);

        // The new effect gets the slot's settings before the type is published with release
        // ordering.
        if (isEffectIndex (newType))
        {
            auto* effect = effects.getUnchecked (newType);
            for (int p : resendOrder)
                effect->setParameter (p, controlValues[(size_t) p].load (std::memory_order_relaxed));
        }

        // Publish the new type before marking the old one, and read them in the opposite order
        // on the audio thread, so a reset can never be consumed while the old type still plays.
        currentType.store (newType, std::memory_order_release);
        // Sets the bit of the type being left; an out-of-range old type marks bit 0. If an effect
        // is left and then chosen again before the next block, processSignal clears its bit
        // because it is current.
        pendingResets.fetch_or (1u << (isEffectIndex (oldType) ? oldType : 0), std::memory_order_acq_rel);
    }
    else if (parameterID == onOffID)
    {
        // The slot is on only for values above zero: 1.0 turns it on, while 0.0 or a negative
        // value turns it off.
        slotOff.store (! (value > 0.0f), std::memory_order_relaxed);
    }
}

void VelkVORNIX_FxSlotProcessor::processSignal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numSamples)
{
    // Clears only output channels that have no matching input; with two in and two out, nothing is
    // cleared.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    largestBlock = juce::jmax (largestBlock, numSamples);

    // The play head is handed to the five delays once, on the first processed block.
    if (! playHeadPassed)
    {
        for (auto* delay : delays)
            delay->setPlayHead (getPlayHead());

        playHeadPassed = true;
    }

    // exchange takes every pending bit in one step, so bits set after it are kept for the next
    // block. The bits are read before the type, the reverse of the writer's order.
    auto left = pendingResets.exchange (0, std::memory_order_acq_rel);
    const int type = currentType.load (std::memory_order_acquire);

    if (left != 0)
    {
        // The current effect's bit is dropped so an effect chosen again is not reset while it
        // plays.
        if (isEffectIndex (type))
            left &= ~(1u << type);

        // Walks the bits from low to high, with t as the type number. For example, left = 0b1010
        // resets types 1 and 3.
        for (int t = 0; left != 0; ++t, left >>= 1)
            if ((left & 1u) != 0)
                effects.getUnchecked (t)->reset();
    }

    // The resets above still happen while the slot is off, so effects that were left are cleared
    // either way.
    if (slotOff.load (std::memory_order_relaxed))
        return;

    // An out-of-range type runs effect 0.
    effects.getUnchecked (isEffectIndex (type) ? type : 0)->processSignal (buffer, midi, numSamples);
}

void VelkVORNIX_FxSlotProcessor::prepareToPlay (double rate, int blockSize)
{
    if (isUsableRate (rate) && (float) rate != sampleRate)
        sampleRate = (float) rate;

    if (blockSize != largestBlock)
        largestBlock = blockSize;

    const double usedRate = isUsableRate (rate) ? rate : (double) sampleRate;
    setPlayConfigDetails (2, 2, usedRate, blockSize);

    // Every effect is prepared, so switching type later needs no preparation on the audio thread.
    for (auto* effect : effects)
        effect->prepareToPlay (usedRate, blockSize);
}
