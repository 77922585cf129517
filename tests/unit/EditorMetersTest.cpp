/*
 * Tests that the open editor's master panels are placed and painted at the default size, that the
 * editor's meter timer carries the engine's output levels into the output meter, and that closing
 * the editor ends its meter threads. Each test opens an EditorRig. Rendered images are checked by
 * sampling pixels and by searching an area for a colour. The meter test first runs audio through
 * the processor, then ticks the editor's timer, then each bar's own timer, before it compares the
 * bars.
 */
#include <gtest/gtest.h>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "EditorTestRig.h"
#include "GuiTestHelpers.h"
#include "MeterThreads.h"
#include "TestHelpers.h"

namespace
{
    using Editor = VelkvornixAudioProcessorEditor;

    using OpenEditor = velktest::EditorRig;
}

TEST (EditorMasterPanels, PlacedAndPaintedAtTheDefaultSize)
{
    OpenEditor rig;
    ASSERT_NE (rig.editor, nullptr);
    ASSERT_EQ (rig.editor->getBounds(), juce::Rectangle<int> (0, 0, 943, 589));

    const auto image = velktest::render (*rig.editor);
    velktest::saveScreenshot (image, "EditorMasterPanels_943x589");

    velktest::expectPixels (image, {
        { 16, 570, 0xff121212, "crossover ground" },
        { 16, 556, 0xff929292, "crossover split line" },
        { 260, 564, 0xff383838, "crossover caption box" },
        { 734, 63, 0xff1d1d1d, "in/out caption strip" },
        { 900, 390, 0xff1d1d1d, "equaliser caption strip" },
    });

    // The output meter lies across the in/out panel's darkened bottom strip, unlit.
    auto& meter = rig.editor->mainPanel->inOutPanel->meter;
    const auto shown = rig.editor->getLocalArea (&meter, meter.getLocalBounds());
    EXPECT_TRUE (velktest::containsColour (image, shown, 0xff656565));
    EXPECT_GT (shown.getWidth(), 4 * shown.getHeight());
}

TEST (EditorMasterPanels, MeterTimerFeedsTheOutputMeterFromTheEngine)
{
    OpenEditor rig;
    auto& p = rig.p;
    auto& meter = rig.editor->mainPanel->inOutPanel->meter;
    rig.editor->addToDesktop (0);   // a real window, painted through its peer
    rig.editor->setVisible (true);

    // The bars' own fall is held off, so the fed levels stay to be compared.
    meter.leftMeter.stopTimer();
    meter.rightMeter.stopTimer();

    p.prepareToPlay (44100.0, 512);
    juce::MidiBuffer midi;
    // 32 blocks of 512 samples make 16384 samples, about 0.37 s at 44.1 kHz, before the levels are
    // read.
    for (int block = 0; block < 32; ++block)
    {
        auto buffer = velktest::makeSine (2, 512, 1000.0f, 44100.0);
        // Channel 1 is scaled to a quarter, so the right level should come out under half of the
        // left.
        buffer.applyGain (1, 0, 512, 0.25f);
        p.processBlock (buffer, midi);
    }

    const float left = p.engine->getMeterLevel (VelkVORNIX_EngineMain::outLeft);
    const float right = p.engine->getMeterLevel (VelkVORNIX_EngineMain::outRight);
    ASSERT_GT (left, 0.3f);
    ASSERT_LT (right, 0.5f * left);

    rig.editor->timerCallback (Editor::meterUpdate);
    // Exact equality: the bars must hold the engine's values unchanged once the pending messages
    // have run.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return meter.leftMeter.getLevel() == left && meter.rightMeter.getLevel() == right; }));

    // With their own timers stopped, one manual tick per bar turns the fed level into lit
    // segments.
    meter.leftMeter.timerCallback();
    meter.rightMeter.timerCallback();
    EXPECT_GT (meter.leftMeter.getLitSegments(), meter.rightMeter.getLitSegments());
    EXPECT_GT (meter.rightMeter.getLitSegments(), 0);
    // Waiting for the repaint means the render shows the lit segments.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! meter.leftMeter.isRepaintPending(); }));

    const auto image = velktest::render (*rig.editor);
    velktest::saveScreenshot (image, "EditorMasterPanels_output_meter");
    const auto shown = rig.editor->getLocalArea (&meter, meter.getLocalBounds());
    EXPECT_TRUE (velktest::containsColour (image, shown, 0xff71b871));
}

TEST (EditorMasterPanels, ClosingTheEditorStopsItsMeterThreads)
{
    // The count taken before the editor opens keeps threads that already exist out of the
    // comparison.
    const int before = velktest::countMeterThreads();
    {
        OpenEditor rig;
        EXPECT_TRUE (velktest::pumpUntil ([&] { return velktest::countMeterThreads() > before; }));
        velktest::pumpMessages (100);   // the meters are fed and analysed meanwhile
    }
    // The count must return to the baseline once the rig, and with it the editor, is destroyed.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return velktest::countMeterThreads() == before; }));
}
