#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Base of every look of the editor: JUCE's dark scheme, with text in the embedded fonts chosen by
// alias name, and the knobs' value bubble drawn the same everywhere.
class VelkCLAF_Base : public juce::LookAndFeel_V4
{
public:
    VelkCLAF_Base() = default;
    ~VelkCLAF_Base() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkCLAF_Base)
};
