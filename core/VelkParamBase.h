#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <map>
#include <memory>
#include <unordered_map>

#include "core/ParameterTable.h"
#include "core/VelkAB_CompareHandler.h"

// The parameter machinery the processor shares with the editor: the parameter table, the
// parameter state and its undo history, slot orders, snapshots, notices and the core's timers.
class VelkParamBase : public juce::AudioProcessorValueTreeState::Listener,
                      public VelkAB_CompareHandler,
                      public juce::MultiTimer
{
public:
    VelkParamBase();
    ~VelkParamBase() override;

    void parameterChanged (const juce::String& parameterID, float newValue) override = 0;

    void selectSnapshot (int index) override;
    void storeCurrentIntoActiveSnapshot() override;
    void resetSnapshotsToDefaults() override;

    void timerCallback (int) override {}

    // Hands a band's slot-order value to the engine; the processor owns the engine.
    virtual void applyBandSlotOrder (int band) = 0;

    // Sets table row `index` from a normalised value; effect types take effectTypeIndex / 28.
    // Undoable and reported to the host. Message thread only.
    void setParameterByIndex (int index, float value);

    // Makes a band's solo exclusive through the mute parameters (band 0 low, 1 mid, 2 high).
    void setBandSolo (int band, bool on);

    // A snapshot tree with both snapshots at the table defaults and slot orders 12345.
    juce::ValueTree createDefaultSnapshotTree() const;

    // Slot and band context menus (VelkParamBase_ContextMenus.cpp). Message thread only.
    enum ContextMenuItemIds
    {
        menuTitleItem = 1,
        slotMenuCopy = 2,
        slotMenuPaste = 3,
        slotMenuInitialize = 4,
        slotMenuFirstEffect = 5, // 5 + effectTypeIndex, up to 28
        bandMenuResetOrder = 2,
        bandMenuRandomiseOrder = 3,
        bandMenuAllSlotsNone = 4
    };

    // Called by the editor for a right-click or ctrl-click anywhere in it; editorArea is the
    // editor's size. Opens the slot or band menu when the clicked component is a slot or band panel.
    void showSlotContextMenu (const juce::MouseEvent& event, juce::Rectangle<int> editorArea);
    // Opens the menu for a slot or band panel without looking at the mouse; other IDs do nothing.
    void showContextMenuFor (juce::Component& component, juce::Rectangle<int> editorArea);
    // The slot or band menu for a component ID; an empty menu for any other ID.
    juce::PopupMenu createContextMenu (const juce::String& componentId) const;
    // Carries out a chosen item; 0, the title and unknown IDs do nothing.
    void performContextMenuItem (const juce::String& componentId, int itemId);
    // Copies copySourceSlot's type, on/off, knobs and buttons into pasteTargetSlot.
    void pasteFxSlot();

    std::unique_ptr<juce::AudioProcessorValueTreeState> parameterState;
    std::unique_ptr<juce::UndoManager> undoManager;
    std::unique_ptr<ParameterTable> parameterTable;
    juce::StringArray parameterIds;

    juce::Value lowBandSlotOrder, midBandSlotOrder, highBandSlotOrder;
    bool stateLoading = false;
    juce::Value busyValue;

    juce::StringArray slotNames;
    juce::StringArray bandNames;
    juce::Value slotNotice;
    juce::String copySourceSlot;
    juce::String pasteTargetSlot;
    juce::Value lowBandNotice, midBandNotice, highBandNotice;

    std::map<juce::String, int> slotParameterIndex;
    std::unordered_map<int, int> effectTypeParameters;

private:
    juce::ValueTree snapshotNamed (bool isB) const;
    float currentNormalisedValue (int index) const;
    void storeCurrentInto (juce::ValueTree& snap) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkParamBase)
};
