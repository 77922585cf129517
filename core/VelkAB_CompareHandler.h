#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Holds the two comparison snapshots (A and B); the parameter base implements the switching.
class VelkAB_CompareHandler
{
public:
    VelkAB_CompareHandler() { compareIndex = 0; }
    virtual ~VelkAB_CompareHandler() = default;

    virtual void selectSnapshot (int index) = 0;
    virtual void storeCurrentIntoActiveSnapshot() = 0;
    virtual void resetSnapshotsToDefaults() = 0;

    juce::Value compareIndex;    // 0 = A, 1 = B
    juce::ValueTree snapshotTree; // "snapshot" with children "snap_a" and "snap_b"
};
