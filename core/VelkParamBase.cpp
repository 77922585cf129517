/*
 * Holds the parameter logic behind writing parameters by table row, band solo and the A/B
 * comparison snapshots. The constructor builds the ParameterTable and marks the 16 effect-type
 * rows. setParameterByIndex uses those marks to turn a normalised 0..1 value into the 0..28 plain
 * type, and it also clamps values, replaces non-finite ones and brings the tree up to date before
 * each write. Solo and snapshot switching both write through it. Snapshots store normalised values
 * under the table ids, together with the three band slot-order codes.
 */
#include "core/VelkParamBase.h"
#include "core/VelkSlotOrder.h"
#include "core/VelkStateText.h"
#include <cmath>

VelkParamBase::VelkParamBase()
{
    undoManager = std::make_unique<juce::UndoManager>();
    parameterTable = std::make_unique<ParameterTable>();
    parameterTable->build();

    lowBandSlotOrder = VelkSlotOrder::defaultCode;
    midBandSlotOrder = VelkSlotOrder::defaultCode;
    highBandSlotOrder = VelkSlotOrder::defaultCode;

    stateLoading = false;

    for (int n = 1; n <= 5; ++n)
        slotNames.add ("lowband_slot" + juce::String (n));
    for (int n = 1; n <= 5; ++n)
        slotNames.add ("midband_slot" + juce::String (n));
    for (int n = 1; n <= 5; ++n)
        slotNames.add ("highband_slot" + juce::String (n));
    slotNames.add ("master_fxslot");

    bandNames.addArray ({ "Low Band", "Mid Band", "High Band" });

    slotNotice = juce::String();

    // Type rows are bandStart + 7 + n, matching ParameterTable::slotTypeRow: low 8..12, mid
    // 71..75, high 134..138. Marking them here is what makes setParameterByIndex scale them by 28.
    for (int n = 1; n <= 5; ++n)
    {
        slotParameterIndex["lowband_slot" + juce::String (n)] = 7 + n;
        slotParameterIndex["midband_slot" + juce::String (n)] = 70 + n;
        slotParameterIndex["highband_slot" + juce::String (n)] = 133 + n;
        effectTypeParameters[7 + n] = 1;
        effectTypeParameters[70 + n] = 1;
        effectTypeParameters[133 + n] = 1;
    }

    slotParameterIndex["master_fxslot"] = 189;
    effectTypeParameters[189] = 1;
}

VelkParamBase::~VelkParamBase()
{
    stopTimer (0);
    stopTimer (1);
    stopTimer (2);
    stopTimer (4);
}

void VelkParamBase::setParameterByIndex (int index, float value)
{
    if (! juce::isPositiveAndBelow (index, parameterIds.size()) || parameterState == nullptr)
        return;

    // States and snapshots may hold anything: the parameter would clamp a value outside its
    // range by itself, but its tree and the undo history would keep the value as written.
    value = juce::jlimit (0.0f, 1.0f, value);

    const auto found = effectTypeParameters.find (index);
    const bool isEffectType = found != effectTypeParameters.end() && found->second == 1;
    // For example, 0.5 on row 71 becomes plain 14, while on a 0..1 row it stays 0.5. jlimit's
    // comparisons are all false for NaN, so a NaN passes the clamp unchanged, and the finite check
    // below catches it.
    float plain = isEffectType ? value * (float) ParameterTable::numEffectTypeValues : value;

    // nothing non-finite may reach the parameter state, the engine or the host
    if (! std::isfinite (plain))
        plain = 0.0f;

    const auto& id = parameterIds[index];
    auto* param = parameterState->getParameter (id);

    if (param == nullptr)
        return;

    // The tree takes a value moved by the host or a control only on the parameter state's timer.
    // A write equal to a value the tree still holds would be dropped as no change and leave the
    // moved value in place, so bring the tree up to date first.
    auto treeValue = parameterState->getParameterAsValue (id);

    // For example, the tree still holds 0.3, the host has since moved the parameter to 0.7, and
    // 0.3 is being written. Without the flush, the write would match the tree and the parameter
    // would stay at 0.7.
    if ((float) treeValue.getValue() == plain && param->convertFrom0to1 (param->getValue()) != plain)
        parameterState->copyState();

    treeValue.setValue ((double) plain);
}

void VelkParamBase::setBandSolo (int band, bool on)
{
    // Mute rows are bandStart + 5 and solo rows are bandStart + 6.
    constexpr int mute[] = { 5, 68, 131 };
    constexpr int solo[] = { 6, 69, 132 };

    if (! juce::isPositiveAndBelow (band, 3))
        return;

    // These are the two other bands: band 0 gives 1 and 2, band 1 gives 0 and 2, and band 2 gives
    // 0 and 1.
    const int other1 = band == 0 ? 1 : 0;
    const int other2 = band == 2 ? 1 : 2;

    // The band's own solo row is never written here. Turning solo off only unmutes the other bands
    // and leaves this band's mute as it is.
    if (on)
    {
        setParameterByIndex (mute[band], 0.0f);
        setParameterByIndex (solo[other1], 0.0f);
        setParameterByIndex (solo[other2], 0.0f);
        setParameterByIndex (mute[other1], 1.0f);
        setParameterByIndex (mute[other2], 1.0f);
    }
    else
    {
        setParameterByIndex (mute[other1], 0.0f);
        setParameterByIndex (mute[other2], 0.0f);
    }
}

juce::ValueTree VelkParamBase::createDefaultSnapshotTree() const
{
    // Table defaults are plain values, but every non-zero default sits on a 0..1 row, so they also
    // serve as the normalised values that storeCurrentInto writes.
    juce::ValueTree root ("snapshot");

    for (const char* type : { "snap_a", "snap_b" })
    {
        juce::ValueTree snap (type);

        for (int k = 0; k < ParameterTable::numParameters; ++k)
            snap.setProperty (parameterTable->ids[k], (double) parameterTable->defaults[k], nullptr);

        snap.setProperty ("slotorder_low", VelkSlotOrder::defaultCode, nullptr);
        snap.setProperty ("slotorder_mid", VelkSlotOrder::defaultCode, nullptr);
        snap.setProperty ("slotorder_high", VelkSlotOrder::defaultCode, nullptr);
        root.addChild (snap, -1, nullptr);
    }

    return root;
}

namespace
{
    const char* const snapshotSlotOrders[] = { "slotorder_low", "slotorder_mid", "slotorder_high" };
}

// When snapshotTree lacks the child, this returns an invalid tree, and reading properties from it
// finds none.
juce::ValueTree VelkParamBase::snapshotNamed (bool isB) const
{
    return snapshotTree.getChildWithName (isB ? "snap_b" : "snap_a");
}

// Returns the normalised value, so effect type 14 reads as 0.5. Returns 0 when there is no state
// or no such parameter.
float VelkParamBase::currentNormalisedValue (int index) const
{
    if (parameterState != nullptr)
        if (auto* param = parameterState->getParameter (parameterIds[index]))
            return param->getValue();

    return 0.0f;
}

void VelkParamBase::storeCurrentInto (juce::ValueTree& snap) const
{
    if (! snap.isValid())
        return;

    // Storing normalised values lets selectSnapshot hand them straight back to
    // setParameterByIndex: type 14 is stored as 0.5 and returns as 0.5 * 28 = 14.
    for (int k = 0; k < parameterIds.size(); ++k)
        snap.setProperty (parameterIds[k], (double) currentNormalisedValue (k), nullptr);

    const juce::Value* orders[] = { &lowBandSlotOrder, &midBandSlotOrder, &highBandSlotOrder };

    for (int band = 0; band < 3; ++band)
        snap.setProperty (snapshotSlotOrders[band], orders[band]->toString().getIntValue(), nullptr);
}

void VelkParamBase::selectSnapshot (int index)
{
    compareIndex = index;

    // With index 1, the current values go into A and then B is loaded. Storing must come first, or
    // the loaded values would be the ones stored.
    auto leaving = snapshotNamed (index == 0);
    const auto entering = snapshotNamed (index != 0);

    storeCurrentInto (leaving);

    // A value the snapshot lacks (a partial or hand-edited one) is the parameter's default, so
    // that such a snapshot does not switch slots off.
    for (int k = 0; k < parameterIds.size(); ++k)
    {
        const auto& id = parameterIds[k];
        setParameterByIndex (k, entering.hasProperty (id) ? velkstate::numberFromVar (entering[id])
                                                          : parameterTable->defaults[k]);
    }

    juce::Value* orders[] = { &lowBandSlotOrder, &midBandSlotOrder, &highBandSlotOrder };

    for (int band = 0; band < 3; ++band)
    {
        // A code of 0 keeps the band's current order, and whichever code results then passes
        // through validOrDefault.
        int code = velkstate::slotOrderFromVar (entering[snapshotSlotOrders[band]]);

        if (code == 0)
            code = orders[band]->toString().getIntValue();

        *orders[band] = VelkSlotOrder::validOrDefault (code);
    }

    for (int band = 0; band < 3; ++band)
        applyBandSlotOrder (band);
}

void VelkParamBase::storeCurrentIntoActiveSnapshot()
{
    // After storing, the other snapshot is given the same values and slot orders, so A and B match
    // until one is switched away from.
    auto active = snapshotNamed (compareIndex.toString().getIntValue() != 0);
    storeCurrentInto (active);

    auto other = snapshotNamed (compareIndex.toString().getIntValue() == 0);

    if (! other.isValid())
        return;

    for (int k = 0; k < parameterIds.size(); ++k)
        other.setProperty (parameterIds[k], (double) velkstate::numberFromVar (active[parameterIds[k]]), nullptr);

    const juce::Value* orders[] = { &lowBandSlotOrder, &midBandSlotOrder, &highBandSlotOrder };

    for (int band = 0; band < 3; ++band)
        other.setProperty (snapshotSlotOrders[band], orders[band]->toString().getIntValue(), nullptr);
}

void VelkParamBase::resetSnapshotsToDefaults()
{
    auto a = snapshotNamed (false);
    auto b = snapshotNamed (true);

    // Only the parameter values are reset; the slotorder properties keep whatever they held.
    for (int k = 0; k < ParameterTable::numParameters; ++k)
    {
        const double def = (double) parameterTable->defaults[k];

        if (a.isValid())
            a.setProperty (parameterTable->ids[k], def, nullptr);
        if (b.isValid())
            b.setProperty (parameterTable->ids[k], def, nullptr);
    }
}
