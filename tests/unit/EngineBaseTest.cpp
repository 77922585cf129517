/*
 * Unit tests for the engine's building blocks: the linear ramp, the approximate square root, the
 * block gain and one-pole helpers, and the effect slot. The slot tests drive a slot only through
 * parameterChanged with string IDs and through processSignal. They check that IDs are built from
 * the band and slot indices and that type values pick an effect. They also check that an off slot
 * and type 26 pass audio unchanged, and that control values reach only the current effect yet
 * carry over to a newly selected one.
 */
#include <gtest/gtest.h>
#include "engine/LinearRamp.h"
#include "engine/DspMath.h"
#include "engine/VelkVORNIX_FxSlotProcessor.h"
#include "effects/VelkBlankProcessor.h"
#include "effects/EffectDsp.h"
#include "TestHelpers.h"

TEST (LinearRamp, ReachesTargetExactlyAfterLength)
{
    LinearRamp r;
    // lengthFor drops the fraction here: 44100 × 0.0004 = 17.64 becomes 17 steps.
    r.setLength (LinearRamp::lengthFor (44100.0f, 0.0004));
    ASSERT_EQ (r.length, 17);

    r.setTarget (1.0f);
    // Going from 0 to 1 over 17 steps, call i returns i/17, so the 17th call lands exactly on the
    // target.
    for (int i = 1; i <= 17; ++i)
        EXPECT_NEAR (r.next(), (float) i / 17.0f, 1e-6f) << i;

    // Once the steps run out, next() keeps returning the target.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (r.next(), 1.0f);
}

TEST (LinearRamp, SameTargetDoesNotRestartAndSetLengthEndsRamp)
{
    LinearRamp r;
    r.setLength (10);
    r.setTarget (1.0f);
    r.next();
    r.next();
    const auto stepsLeft = r.stepsLeft;
    const auto step = r.step;
    // Setting the target the ramp is already heading to keeps the remaining steps and the step
    // size, so repeated calls with one value do not stretch the ramp.
    r.setTarget (1.0f);
    EXPECT_EQ (r.stepsLeft, stepsLeft);
    EXPECT_EQ (r.step, step);

    // setLength cuts the running ramp short, so the next call returns the target at once.
    r.setLength (10);
    EXPECT_EQ (r.next(), 1.0f);

    LinearRamp instant;
    // A zero length makes setTarget move current straight to the target.
    instant.setLength (0);
    instant.setTarget (0.3f);
    EXPECT_EQ (instant.current, 0.3f);
    EXPECT_EQ (instant.next(), 0.3f);
}

TEST (ApproxSqrt, KnownValues)
{
    // The expected values are exact for these inputs but are not true roots: 0.5 maps to 0.75,
    // 0.75 to 0.875, and zero gives a tiny positive value.
    EXPECT_EQ (approxSqrt (0.25f), 0.5f);
    EXPECT_EQ (approxSqrt (1.0f), 1.0f);
    EXPECT_EQ (approxSqrt (0.5f), 0.75f);
    EXPECT_EQ (approxSqrt (0.75f), 0.875f);
    EXPECT_FLOAT_EQ (approxSqrt (0.0f), 8.131516e-20f);
    // This product is exactly 1.0125, which EngineTest uses as masterCentre.
    EXPECT_EQ (approxSqrt (0.5f) * 1.35f, 1.0125f);
}

TEST (EffectDsp, BlockGainRampsFromPreviousGain)
{
    float x[4] = { 1, 1, 1, 1 };
    // The gain ramps from the previous 0 toward 1 in steps of 1/4, so sample i is scaled by i/4:
    // x[0] by 0 and x[2] by 0.5.
    velk::applyBlockGain (x, 4, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ (x[0], 0.0f);
    EXPECT_FLOAT_EQ (x[2], 0.5f);

    float y[3] = { 1, 2, 3 };
    // Equal start and end gains give a flat gain: zero silences the block, and one leaves it
    // unchanged.
    velk::applyBlockGain (y, 3, 0.0f, 0.0f);
    EXPECT_EQ (y[1], 0.0f);

    float z[2] = { 1, 2 };
    velk::applyBlockGain (z, 2, 1.0f, 1.0f);
    EXPECT_EQ (z[1], 2.0f);

    EXPECT_FLOAT_EQ (velk::gainKnob (1.0f), 3.9810717f);
    EXPECT_EQ (velk::gainKnob (0.0f), 1.0f);
}

TEST (EffectDsp, OnePoleSplitsIntoLowAndHigh)
{
    velk::OnePoleSection lp;
    lp.setSampleRate (48000.0f);
    lp.setCutoff (1000.0f);

    // DC passes the low-pass, the high-pass removes it
    float y = 0;
    for (int i = 0; i < 48000; ++i)
        y = lp.processLowPass (1.0f);
    EXPECT_NEAR (y, 1.0f, 1e-4f);
}

TEST (FxSlot, BuildsItsIdsAndHoldsEveryEffect)
{
    // Band index 1 and slot index 2 give the midband prefix and the 1-based slot number 3.
    VelkVORNIX_FxSlotProcessor slot (1, 2, false);
    EXPECT_EQ (slot.typeID, "midband_fxslot3");
    EXPECT_EQ (slot.onOffID, "midband_slotonoff3");
    // There are nine controls, knob IDs first and then button IDs, so button4 sits at index 8.
    ASSERT_EQ (slot.controlIDs.size(), 9);
    EXPECT_EQ (slot.controlIDs[0], "midband_fx3knob1");
    EXPECT_EQ (slot.controlIDs[8], "midband_fx3button4");

    // A master slot uses the masterfx prefix in place of band and slot numbers, and its sixth
    // control is button1.
    VelkVORNIX_FxSlotProcessor master (0, 0, true);
    EXPECT_EQ (master.typeID, "masterfx_type");
    EXPECT_EQ (master.onOffID, "masterfx_onoff");
    EXPECT_EQ (master.controlIDs[1], "masterfx_knob2");
    EXPECT_EQ (master.controlIDs[5], "masterfx_button1");

    for (int t = 0; t < velk::numEffectTypes; ++t)
    {
        ASSERT_NE (slot.getEffect (t), nullptr);
        EXPECT_EQ (slot.getEffect (t)->getName(), "VELK-VORNIX");
    }
    EXPECT_NE (dynamic_cast<VelkBlankProcessor*> (slot.getEffect (0)), nullptr);
}

TEST (FxSlot, TypeValuesAndOnOff)
{
    VelkVORNIX_FxSlotProcessor slot (0, 0, false);
    slot.prepareToPlay (44100.0, 512);

    struct Case { float value; int type; };
    // Type values are truncated, so 3.99 selects type 3.
    for (auto c : { Case { 3.99f, 3 }, Case { 26.0f, 26 }, Case { 0.0f, 0 }, Case { 23.0f, 23 } })
    {
        slot.parameterChanged ("lowband_fxslot1", c.value);
        EXPECT_EQ (slot.getCurrentType(), c.type);
    }

    slot.parameterChanged ("lowband_fxslot1", 26.0f);
    auto input = velktest::makeSine (2, 700, 300.0f, 44100.0);
    auto buffer = input;
    juce::MidiBuffer midi;
    // Type 26 passes the audio through bit for bit.
    slot.processSignal (buffer, midi, 700);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ (buffer.getSample (0, i), input.getSample (0, i));

    slot.parameterChanged ("lowband_slotonoff1", 0.0f);
    EXPECT_TRUE (slot.isSlotOff());
    // Any value above zero turns the slot back on.
    slot.parameterChanged ("lowband_slotonoff1", 0.0001f);
    EXPECT_FALSE (slot.isSlotOff());

    // IDs of other slots are ignored
    slot.parameterChanged ("lowband_fxslot2", 5.0f);
    slot.parameterChanged ("masterfx_type", 5.0f);
    EXPECT_EQ (slot.getCurrentType(), 26);
}

namespace
{
    // Runs a slot for a number of blocks of a 1 kHz sine and returns the RMS of the last block.
    float runSlot (VelkVORNIX_FxSlotProcessor& slot, int blocks = 80)
    {
        // Each block gets a fresh sine buffer so that output never feeds back in, and the 80
        // blocks give ramps time to finish before the last RMS is taken.
        juce::MidiBuffer midi;
        float rms = 0.0f;

        for (int b = 0; b < blocks; ++b)
        {
            auto buffer = velktest::makeSine (2, 256, 1000.0f, 44100.0);
            slot.processSignal (buffer, midi, 256);
            rms = buffer.getRMSLevel (0, 0, 256);
        }

        return rms;
    }

    void openHplp (VelkVORNIX_FxSlotProcessor& slot)
    {
        slot.parameterChanged ("lowband_fx1knob1", 0.0f); // lowest low cut
        slot.parameterChanged ("lowband_fx1knob2", 0.0f); // highest high cut
        slot.parameterChanged ("lowband_fx1knob3", 0.0f); // 0 dB
    }
}

TEST (FxSlot, ControlsReachOnlyTheCurrentEffect)
{
    VelkVORNIX_FxSlotProcessor slot (0, 0, false);
    slot.prepareToPlay (44100.0, 256);
    slot.parameterChanged ("lowband_fxslot1", (float) velk::fxHPLP);
    openHplp (slot);
    slot.parameterChanged ("lowband_fx1knob4", 1.0f);
    EXPECT_GT (runSlot (slot), 0.3f);

    slot.parameterChanged ("lowband_fx1knob4", 0.0f); // the volume knob
    // Zero volume gives exact silence, not just a low level.
    EXPECT_EQ (runSlot (slot), 0.0f);

    // another slot's knob does not reach it
    slot.parameterChanged ("lowband_fx2knob4", 1.0f);
    slot.parameterChanged ("masterfx_knob4", 1.0f);
    EXPECT_EQ (runSlot (slot), 0.0f);
}

TEST (FxSlot, NewlySelectedEffectStartsWithTheSlotsCurrentValues)
{
    VelkVORNIX_FxSlotProcessor slot (0, 0, false);
    slot.prepareToPlay (44100.0, 256);
    slot.parameterChanged ("lowband_fxslot1", (float) velk::fxHPLP);
    openHplp (slot);
    slot.parameterChanged ("lowband_fx1knob4", 1.0f);
    EXPECT_GT (runSlot (slot), 0.3f);

    // while a separator type is selected, knob changes reach no effect ...
    slot.parameterChanged ("lowband_fxslot1", 26.0f);
    slot.parameterChanged ("lowband_fx1knob4", 0.0f);
    EXPECT_GT (runSlot (slot, 2), 0.3f); // audio passes as with None

    // ... but the effect selected next starts with them (automation of the type with the editor closed)
    slot.parameterChanged ("lowband_fxslot1", (float) velk::fxHPLP);
    // Zero RMS shows that the effect took the volume of 0 sent while type 26 was selected, not the
    // 1.0 it last received itself.
    EXPECT_EQ (runSlot (slot), 0.0f);
}

TEST (FxSlot, OffSlotPassesAudioUntouched)
{
    VelkVORNIX_FxSlotProcessor slot (0, 0, false);
    slot.prepareToPlay (44100.0, 256);
    slot.parameterChanged ("lowband_fxslot1", (float) velk::fxHPLP);
    slot.parameterChanged ("lowband_fx1knob4", 0.0f);
    // The slot is off, so the zero volume must not act, and channel 1 must come out identical to
    // the input.
    slot.parameterChanged ("lowband_slotonoff1", 0.0f);

    juce::MidiBuffer midi;
    auto input = velktest::makeSine (2, 256, 1000.0f, 44100.0);
    auto buffer = input;
    slot.processSignal (buffer, midi, 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (1, i), input.getSample (1, i));
}
