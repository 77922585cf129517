#pragma once

#include <memory>
#include "editor/SegmentedMeter.h"
#include "editor/VelkVORNIX_GuiCommon.h"

// Two bars side by side, left channel on the left, analysed on a "Meter Thread" of their own.
// Owners turn it a quarter turn so that the bars run horizontally.
class StereoLevelMeter : public VelkVORNIX_GuiCommon
{
public:
    StereoLevelMeter();
    ~StereoLevelMeter() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    SegmentedMeter leftMeter, rightMeter;

private:
    std::unique_ptr<juce::TimeSliceThread> meterThread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoLevelMeter)
};
