#include <gtest/gtest.h>
#include "editor/SegmentedMeter.h"
#include "editor/StereoLevelMeter.h"
#include "GuiTestHelpers.h"
#include "MeterThreads.h"
#include "TestHelpers.h"

namespace
{
    // What the meter thread does for one fed value.
    void feed (SegmentedMeter& m, float value)
    {
        m.fillSamples (value);
        m.useTimeSlice();
    }

    // A bar 161 high: segments exactly 10 pixels; segment i (from 1) has its middle row here.
    constexpr int barHeight = 161;
    int segmentMiddle (int i) { return (barHeight - 1) - i * 10 + 5; }

    struct PaintCountingMeter : SegmentedMeter
    {
        void paint (juce::Graphics& g) override { ++paints; SegmentedMeter::paint (g); }
        int paints = 0;
    };

    // Counts the window's own paints: the X server's exposures paint it along with the meter.
    struct PaintCountingWindow : juce::Component
    {
        void paint (juce::Graphics& g) override { ++paints; g.fillAll (juce::Colours::white); }
        int paints = 0;
    };
}

TEST (LevelMeter, FedLevelsLightTheirSegments)
{
    const std::pair<float, int> cases[] = { { 2.0f, 16 }, { 1.0f, 14 }, { 0.5f, 12 }, { 0.1f, 7 }, { 0.01f, 1 }, { 0.0f, 0 } };

    for (auto [value, lit] : cases)
    {
        SegmentedMeter m;
        feed (m, value);
        m.timerCallback();
        EXPECT_EQ (m.getLitSegments(), lit) << value;
    }
}

TEST (LevelMeter, HeldLevelFallsOnlyWithTheTicks)
{
    SegmentedMeter m;
    feed (m, 1.0f);

    // A lower value does not lower the held level; nor does an analysis without new data.
    feed (m, 0.5f);
    m.useTimeSlice();
    EXPECT_EQ (m.getLevel(), 1.0f);

    std::vector<int> seen;
    for (int tick = 0; tick < 10; ++tick)
    {
        m.timerCallback();
        seen.push_back (m.getLitSegments());
        feed (m, 0.0f);
    }

    EXPECT_EQ (seen, (std::vector<int> { 14, 14, 13, 13, 13, 12, 12, 12, 12, 11 }));

    // A higher value raises it at once.
    feed (m, 2.0f);
    m.timerCallback();
    EXPECT_EQ (m.getLitSegments(), 16);
}

TEST (LevelMeter, PaintsLitSegmentsFromTheBottom)
{
    SegmentedMeter m;
    m.setSize (20, barHeight);

    feed (m, 1.0f);
    m.timerCallback();
    auto image = velktest::render (m);
    velktest::saveScreenshot (image, "LevelMeter_bar_0dB");

    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ (velktest::argb (image, 10, segmentMiddle (i)), 0xff71b871u) << i;
    for (int i = 11; i <= 14; ++i)
        EXPECT_EQ (velktest::argb (image, 10, segmentMiddle (i)), 0xffffbe48u) << i;
    for (int i = 15; i <= 16; ++i)
        EXPECT_EQ (velktest::argb (image, 10, segmentMiddle (i)), 0xff656565u) << i;

    // Black separators and frame.
    EXPECT_EQ (velktest::argb (image, 10, (barHeight - 1) - 3 * 10), 0xff000000u);
    EXPECT_EQ (velktest::argb (image, 0, 80), 0xff000000u);

    feed (m, 2.0f);
    m.timerCallback();
    image = velktest::render (m);
    EXPECT_EQ (velktest::argb (image, 10, segmentMiddle (15)), 0xffff4848u);
    EXPECT_EQ (velktest::argb (image, 10, segmentMiddle (16)), 0xffff4848u);
}

TEST (LevelMeter, ResizeRendersAgainAndTheNextTickRepaints)
{
    PaintCountingWindow window;
    PaintCountingMeter m;
    m.stopTimer();   // ticks are driven by hand here
    window.setSize (40, 200);
    window.addAndMakeVisible (m);
    m.setBounds (0, 0, 20, 81);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (velktest::pumpUntil ([&] { return m.paints > 0 && ! m.isRepaintPending(); }));

    // A steady level repaints nothing of its own; an exposure from a busy shared display paints
    // the window as well, so only paints beyond the window's count are the meter's.
    feed (m, 1.0f);
    m.timerCallback();
    ASSERT_TRUE (velktest::pumpUntil ([&] { return ! m.isRepaintPending(); }));
    velktest::pumpMessages (50);
    const int settled = m.paints, windowSettled = window.paints;
    feed (m, 1.0f);
    m.timerCallback();
    velktest::pumpMessages (50);
    EXPECT_EQ (m.paints - settled, window.paints - windowSettled);

    // A new size re-renders the segments for it; the next tick repaints with the count unchanged.
    m.setBounds (0, 0, 20, barHeight);
    EXPECT_TRUE (m.isRepaintPending());
    auto image = velktest::render (m);
    EXPECT_EQ (velktest::argb (image, 10, segmentMiddle (14)), 0xffffbe48u);
    EXPECT_EQ (velktest::argb (image, 10, segmentMiddle (15)), 0xff656565u);

    m.resized();
    const int before = m.paints;
    m.timerCallback();
    EXPECT_TRUE (velktest::pumpUntil ([&] { return m.paints > before; }));
    EXPECT_FALSE (m.isRepaintPending());

    window.removeFromDesktop();
}

TEST (LevelMeter, BarWithoutAreaShowsOnlyTheGround)
{
    SegmentedMeter m;
    m.setSize (12, 0);
    feed (m, 2.0f);
    m.timerCallback();

    auto canvas = velktest::makeCanvas (12, 10);
    {
        juce::Graphics g (canvas);
        m.paint (g);
    }
    EXPECT_EQ (velktest::argb (canvas, 6, 5), 0xff121212u);
}

TEST (LevelMeter, CopiedSamplesCountTowardsWholeBlocks)
{
    SegmentedMeter m;
    float left[32] = { 0.2f, -0.9f }, right[32] = { 0.5f, 0.3f }, quiet[32] = {};
    const float* channels[] = { left, right };

    // Per sample the value of larger magnitude (0.5, -0.9, 0, ...); the peak is the largest
    // value, not the largest magnitude. Half a block raises nothing yet.
    m.copySamples (channels, 32, 2);
    m.useTimeSlice();
    EXPECT_EQ (m.getLevel(), 0.0f);

    // Calls without samples or channels change nothing.
    m.copySamples (channels, 32, 0);
    m.copySamples (nullptr, 5);
    m.copySamples (left, 0);

    m.copySamples (quiet, 32);
    m.useTimeSlice();
    EXPECT_EQ (m.getLevel(), 0.5f);
    m.timerCallback();
    EXPECT_EQ (m.getLitSegments(), 12);
}

TEST (LevelMeter, StereoMeterAnalysesOnItsOwnThreadUntilDestroyed)
{
    const int threadsBefore = velktest::countMeterThreads();
    {
        StereoLevelMeter meter;
        EXPECT_TRUE (velktest::pumpUntil ([&] { return velktest::countMeterThreads() == threadsBefore + 1; }));

        meter.setSize (33, 100);
        EXPECT_EQ (meter.leftMeter.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));
        EXPECT_EQ (meter.rightMeter.getBounds(), juce::Rectangle<int> (16, 0, 16, 100));

        meter.leftMeter.fillSamples (1.0f);
        meter.rightMeter.fillSamples (0.5f);
        EXPECT_TRUE (velktest::pumpUntil ([&] { return meter.leftMeter.getLevel() > 0.4f && meter.rightMeter.getLevel() > 0.2f; }));
    }
    // The thread has ended when the meter is gone; the system may take a moment to drop its entry.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return velktest::countMeterThreads() == threadsBefore; }));
}
