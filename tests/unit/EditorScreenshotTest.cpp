#include <gtest/gtest.h>
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "GuiTestHelpers.h"
#include "TestHelpers.h"

#ifndef VELK_TEST_REFERENCE_DIR
 #error "VELK_TEST_REFERENCE_DIR names the folder of the reference images"
#endif

namespace
{
    // Pixels whose channels differ by more than this count as different; smaller differences are
    // anti-aliasing of text and curves.
    constexpr int channelTolerance = 48;

    int largestChannelDifference (juce::Colour a, juce::Colour b)
    {
        return juce::jmax (std::abs ((int) a.getRed() - (int) b.getRed()),
                           std::abs ((int) a.getGreen() - (int) b.getGreen()),
                           std::abs ((int) a.getBlue() - (int) b.getBlue()),
                           std::abs ((int) a.getAlpha() - (int) b.getAlpha()));
    }
}

// The whole editor at its default size in the default state. Set VELK_UPDATE_REFERENCE=1 to write
// a new reference after a deliberate change of the editor's appearance (and look at it).
TEST (EditorScreenshot, DefaultStateMatchesTheReference)
{
    velktest::ScopedTempHome home;
    VelkvornixAudioProcessor p;
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 943, 589));

    // Let the slot-order refresh and the first meter ticks run. The editor is kept off the
    // desktop, so the pointer of the shared test display can hover nothing.
    auto& ours = dynamic_cast<VelkvornixAudioProcessorEditor&> (*editor);
    ASSERT_TRUE (velktest::pumpUntil ([&] { return ! ours.isTimerRunning (VelkvornixAudioProcessorEditor::slotOrderRefresh); }));
    velktest::pumpMessages (300);
    const auto image = velktest::render (*editor);
    velktest::saveScreenshot (image, "editor-default-943x589");

    const auto referenceFile = juce::File (VELK_TEST_REFERENCE_DIR).getChildFile ("editor-943x589.png");

    if (juce::SystemStats::getEnvironmentVariable ("VELK_UPDATE_REFERENCE", {}).isNotEmpty())
    {
        referenceFile.deleteFile();
        juce::FileOutputStream out (referenceFile);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        GTEST_SKIP() << "reference written: " << referenceFile.getFullPathName();
    }

    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
    ASSERT_TRUE (reference.isValid()) << referenceFile.getFullPathName();
    ASSERT_EQ (reference.getBounds(), image.getBounds());

    int different = 0;
    juce::Rectangle<int> differentArea;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (largestChannelDifference (image.getPixelAt (x, y), reference.getPixelAt (x, y)) > channelTolerance)
            {
                ++different;
                differentArea = differentArea.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                        : differentArea.getUnion ({ x, y, 1, 1 });
            }

    // A few stray edge pixels at most: a moved, missing or recoloured control changes far more.
    EXPECT_LE (different, 200) << "differing pixels within " << differentArea.toString();
}
