#pragma once

#include <atomic>
#include "editor/GraphicalComponent.h"

// One upright bar of sixteen 3 dB segments (ten green, four orange, two red), lit from the
// bottom up to the held level, which falls by 0.9 per 30 ms tick.
class SegmentedMeter : public GraphicalComponent
{
public:
    SegmentedMeter();
    ~SegmentedMeter() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void moved() override;

    // Meter thread: raises the held level to the peak of the analysed samples.
    void processSamples() override;
    // Message thread: turns the held level into lit segments, lets it fall, repaints on change.
    void timerCallback() override;

    int getLitSegments() const noexcept { return litSegments; }
    float getLevel() const noexcept { return level.load (std::memory_order_relaxed); }
    bool isRepaintPending() const noexcept { return repaintPending; }

    static constexpr juce::uint32 greenColour = 0xff71b871, orangeColour = 0xffffbe48,
                                  redColour = 0xffff4848, groundColour = 0xff121212;

    const int redSegments = 2, orangeSegments = 4, greenSegments = 10;
    const int segmentCount = 16;
    const float dbPerSegment = 3.0f;
    const juce::Colour unlitColour { 0xff656565 };

private:
    int litSegments = 0;
    int sampleCounter = 0;
    int blockLength = 64;
    float blockPeak = 0.0f;
    std::atomic<float> level { 0.0f };
    bool repaintPending = true;
    juce::Image litImage, unlitImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedMeter)
};
