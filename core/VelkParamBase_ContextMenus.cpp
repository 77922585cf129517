/*
 * Builds and carries out the right-click and ctrl-click menus of effect-slot and band panels. A
 * click passes through showSlotContextMenu, which filters by component ID, to showContextMenuFor,
 * which sizes the menu from createContextMenu to the editor and shows it asynchronously. The
 * chosen item reaches performContextMenuItem, which changes parameters through
 * setParameterByIndex, posts slot or band notices, or rewrites a band's slot-order value and
 * snapshot entries. copySourceSlot persists between menus, so a later Paste reads the source
 * slot's values as they are at that moment.
 */
#include "core/VelkParamBase.h"
#include "core/VelkvornixAudioProcessor.h"
#include "core/VelkSlotOrder.h"
#include "engine/EffectTypes.h"

namespace
{
    constexpr int numEffectMenuItems = velk::numEffectTypes;
    const char* const slotOrderChangedNotice = "changed_bandslotorder";
    // Indexed by band (0 low, 1 mid, 2 high), the same order bandSlotOrderValue and
    // bandNoticeValue use.
    const char* const snapshotOrderProperties[] = { "slotorder_low", "slotorder_mid", "slotorder_high" };

    // Sizes relative to the editor, so the menus scale with the window.
    constexpr float slotMenuWidthFactor = 0.075f;
    constexpr float bandMenuWidthFactor = 0.06f;
    constexpr float menuItemHeightFactor = 0.024f;

    // The eleven parameter IDs of a slot, in paste order: type, on/off, knobs 1-5, buttons 1-4.
    juce::StringArray slotParameterIdsFor (const juce::String& slotName)
    {
        // The text before the first underscore picks the band prefix, or the master slot, whose
        // IDs are fixed and carry no slot number.
        const auto prefix = slotName.upToFirstOccurrenceOf ("_", false, false);
        juce::StringArray ids;

        if (prefix == "master")
        {
            ids.add ("masterfx_type");
            ids.add ("masterfx_onoff");

            for (int k = 1; k <= 5; ++k)
                ids.add ("masterfx_knob" + juce::String (k));

            for (int k = 1; k <= 4; ++k)
                ids.add ("masterfx_button" + juce::String (k));

            return ids;
        }

        // Otherwise the slot number is the last character of the second underscore-separated
        // token: for "mid_fx2" the token is "fx2", n is "2" and the IDs run mid_fxslot2,
        // mid_slotonoff2, mid_fx2knob1 … mid_fx2button4. A last character that is not a digit
        // gives n "0".
        const auto slotToken = slotName.fromFirstOccurrenceOf ("_", false, false).upToFirstOccurrenceOf ("_", false, false);
        const juce::String n (juce::String::charToString (slotToken.getLastCharacter()).getIntValue());

        ids.add (prefix + "_fxslot" + n);
        ids.add (prefix + "_slotonoff" + n);

        for (int k = 1; k <= 5; ++k)
            ids.add (prefix + "_fx" + n + "knob" + juce::String (k));

        for (int k = 1; k <= 4; ++k)
            ids.add (prefix + "_fx" + n + "button" + juce::String (k));

        return ids;
    }

    juce::Value& bandSlotOrderValue (VelkParamBase& base, int band)
    {
        // Any band other than 0 or 1 selects the high band.
        return band == 0 ? base.lowBandSlotOrder : band == 1 ? base.midBandSlotOrder : base.highBandSlotOrder;
    }

    juce::Value& bandNoticeValue (VelkParamBase& base, int band)
    {
        return band == 0 ? base.lowBandNotice : band == 1 ? base.midBandNotice : base.highBandNotice;
    }

    void writeSnapshotSlotOrder (VelkParamBase& base, const char* snapshotType, int band, int code)
    {
        // A missing snapshot child is left alone rather than created.
        auto snapshot = base.snapshotTree.getChildWithName (snapshotType);

        if (snapshot.isValid())
            snapshot.setProperty (snapshotOrderProperties[band], code, nullptr);
    }

    void resetBandSlotOrder (VelkParamBase& base, int band)
    {
        // Reset writes 12345 into both snapshots, so switching A/B afterwards does not bring back
        // an older order.
        bandSlotOrderValue (base, band) = VelkSlotOrder::defaultCode;
        writeSnapshotSlotOrder (base, "snap_a", band, VelkSlotOrder::defaultCode);
        writeSnapshotSlotOrder (base, "snap_b", band, VelkSlotOrder::defaultCode);
        bandNoticeValue (base, band) = juce::String (slotOrderChangedNotice);
    }

    void randomiseBandSlotOrder (VelkParamBase& base, int band)
    {
        int order[] = { 1, 2, 3, 4, 5 };

        juce::Random random;
        random.setSeedRandomly();

        // Thirty swaps of two distinct positions keep the array a permutation of 1 to 5, so the
        // code always passes VelkSlotOrder::decode; it can still come out as 12345.
        for (int i = 0; i < 30; ++i)
        {
            const int a = random.nextInt (5);
            int b = random.nextInt (5);

            while (b == a)
                b = random.nextInt (5);

            std::swap (order[a], order[b]);
        }

        // Digits in position order: {3, 1, 5, 2, 4} gives 31524.
        const int code = order[0] * 10000 + order[1] * 1000 + order[2] * 100 + order[3] * 10 + order[4];

        bandSlotOrderValue (base, band) = code;

        // Only the active snapshot: the other keeps the order it was stored with.
        const bool aIsActive = base.compareIndex.toString().getIntValue() == 0;
        // compareIndex 0 selects snap_a; any other number writes snap_b.
        writeSnapshotSlotOrder (base, aIsActive ? "snap_a" : "snap_b", band, code);

        bandNoticeValue (base, band) = juce::String (slotOrderChangedNotice);
    }

    void setBandSlotsNone (VelkParamBase& base, int band)
    {
        // Type value 0.0 is effect type index 0, written to each of the band's five slots as a
        // separate undoable change.
        for (int s = 1; s <= 5; ++s)
            base.setParameterByIndex (ParameterTable::slotTypeRow (band, s), 0.0f);
    }
}

void VelkParamBase::showSlotContextMenu (const juce::MouseEvent& event, juce::Rectangle<int> editorArea)
{
    // The editor listens to every nested component: act on the one actually clicked.
    auto* component = event.originalComponent;

    if (component == nullptr)
        return;

    const auto id = component->getComponentID();

    // Only slot and band panels have menus; an empty ID is rejected even if a list holds an empty
    // name.
    if (id.isEmpty() || ! (slotNames.contains (id) || bandNames.contains (id)))
        return;

    // Modifiers are read live from the system, not taken from the event.
    const auto modifiers = juce::ModifierKeys::getCurrentModifiersRealtime();

    if (! (modifiers.isCtrlDown() || modifiers.isRightButtonDown()))
    {
        // A plain click on a panel is handed to that panel's own mouseDown, with the event
        // converted to its coordinates.
        component->mouseDown (event.getEventRelativeTo (component));
        return;
    }

    showContextMenuFor (*component, editorArea);
}

void VelkParamBase::showContextMenuFor (juce::Component& component, juce::Rectangle<int> editorArea)
{
    const auto id = component.getComponentID();
    auto menu = createContextMenu (id);

    // IDs that are neither slot nor band give an empty menu, so nothing opens.
    if (menu.getNumItems() == 0)
        return;

    const float widthFactor = slotNames.contains (id) ? slotMenuWidthFactor : bandMenuWidthFactor;

    // For a 1000 x 600 editor a slot menu is at least 75 pixels wide, a band menu 60, and each
    // item 14 pixels high. The deletion check dismisses the menu if the panel is deleted.
    const auto options = juce::PopupMenu::Options()
                             .withItemThatMustBeVisible (0)
                             .withMinimumWidth ((int) ((float) editorArea.getWidth() * widthFactor))
                             .withMaximumNumColumns (10)
                             .withStandardItemHeight ((int) ((float) editorArea.getHeight() * menuItemHeightFactor))
                             .withDeletionCheck (component);

    // The host may close the editor while the menu is open; the editor goes before the
    // processor, so a panel that still exists also means this object still exists.
    juce::Component::SafePointer<juce::Component> clicked (&component);

    // The ID is captured by value; result 0, a dismissed menu, matches no item in
    // performContextMenuItem.
    menu.showMenuAsync (options, [this, clicked, id] (int result)
    {
        if (clicked != nullptr)
            performContextMenuItem (id, result);
    });
}

juce::PopupMenu VelkParamBase::createContextMenu (const juce::String& componentId) const
{
    juce::PopupMenu menu;

    // Slot IDs are checked first, so an ID in both lists gets the slot menu.
    if (slotNames.contains (componentId))
    {
        juce::PopupMenu effects;

        for (int type = 0; type < numEffectMenuItems; ++type)
            effects.addItem (slotMenuFirstEffect + type, velk::effectTypeNames[type]);

        // The title row shows the panel's ID and is disabled, so it cannot be chosen.
        menu.addItem (menuTitleItem, componentId, false);
        menu.addSeparator();
        menu.addSubMenu ("FX Select", effects);
        menu.addSeparator();
        menu.addItem (slotMenuCopy, "Copy");
        menu.addItem (slotMenuPaste, "Paste");
        menu.addSeparator();
        menu.addItem (slotMenuInitialize, "Initialize");
    }
    else if (bandNames.contains (componentId))
    {
        menu.addItem (menuTitleItem, componentId, false);
        menu.addSeparator();
        menu.addItem (bandMenuResetOrder, "Reset FX Slot Order");
        menu.addItem (bandMenuRandomiseOrder, "Randomize FX Slot order");
        menu.addSeparator();
        menu.addItem (bandMenuAllSlotsNone, "Set All FX Slots None");
    }

    return menu;
}

void VelkParamBase::performContextMenuItem (const juce::String& componentId, int itemId)
{
    if (slotNames.contains (componentId))
    {
        // FX Select item 8 is type 3, written as 3 / ParameterTable::numEffectTypeValues to the
        // slot's row from slotParameterIndex; a slot with no row there is ignored.
        if (itemId >= slotMenuFirstEffect && itemId < slotMenuFirstEffect + numEffectMenuItems)
        {
            const auto row = slotParameterIndex.find (componentId);

            if (row == slotParameterIndex.end())
                return;

            setParameterByIndex (row->second, (float) (itemId - slotMenuFirstEffect) / (float) ParameterTable::numEffectTypeValues);

            // The slot editor keeps the values a type arrives with; a choice made here is the
            // user's, so ask it to set the new effect's defaults, as "Initialize" does.
            slotNotice = componentId + "_1";
        }
        else if (itemId == slotMenuCopy)
        {
            // Copy only remembers the source name; values are read when Paste runs, so changes
            // made in between are pasted too.
            copySourceSlot = componentId;
        }
        else if (itemId == slotMenuPaste)
        {
            // Paste before any Copy does nothing.
            if (copySourceSlot.isEmpty())
                return;

            pasteTargetSlot = componentId;
            pasteFxSlot();
        }
        else if (itemId == slotMenuInitialize)
        {
            slotNotice = componentId + "_1";
        }

        return;
    }

    // Band IDs map to band numbers by their position in bandNames.
    const int band = bandNames.indexOf (componentId);

    if (band < 0)
        return;

    switch (itemId)
    {
        case bandMenuResetOrder:     resetBandSlotOrder (*this, band); break;
        case bandMenuRandomiseOrder: randomiseBandSlotOrder (*this, band); break;
        case bandMenuAllSlotsNone:   setBandSlotsNone (*this, band); break;
        default: break;
    }
}

void VelkParamBase::pasteFxSlot()
{
    // pasteTargetSlot is set only for this call and cleared on every path past this check.
    if (copySourceSlot.isEmpty() || pasteTargetSlot.isEmpty())
        return;

    // Names come from the slot menu; anything else would address parameters that don't exist.
    if (! slotNames.contains (copySourceSlot) || ! slotNames.contains (pasteTargetSlot) || parameterState == nullptr)
    {
        pasteTargetSlot.clear();
        return;
    }

    // busyValue is still true when this returns; the paste-busy timer is started at the end, 100
    // ms out.
    busyValue = true;

    const auto sourceIds = slotParameterIdsFor (copySourceSlot);
    const auto targetIds = slotParameterIdsFor (pasteTargetSlot);

    // The type goes first: while busy, the target slot's editor keeps the values pasted after it.
    for (int i = 0; i < sourceIds.size(); ++i)
    {
        // Values are read normalised and written through setParameterByIndex, so each is an
        // undoable change reported to the host; an ID missing on either side skips only that
        // position.
        auto* source = parameterState->getParameter (sourceIds[i]);
        const int targetIndex = parameterIds.indexOf (targetIds[i]);

        if (source != nullptr && targetIndex >= 0)
            setParameterByIndex (targetIndex, source->getValue());
    }

    pasteTargetSlot.clear();

    startTimer (VelkvornixAudioProcessor::timerClearPasteBusy, 100);
}
