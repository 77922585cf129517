/*
 * Checks how the plugin's settings file, kept under a temporary HOME, is created, read, repaired
 * and written back. Before each test the fixture points HOME at a fresh folder and clears
 * XDG_DATA_HOME, so every test starts with no file and the default preset folder falls under
 * .local/share. It restores both variables afterwards. Tests write raw XML with writeSettings, run
 * PluginSettingState::loadSettings or saveSettings (or build the whole processor), then parse the
 * file again with readSettings and compare its attributes with the state's fields. Damaged,
 * special and oversized files must come back as a regular file holding the defaults.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "core/PluginSettingState.h"
#include "core/VelkvornixAudioProcessor.h"
#include "Deadline.h"
#include "SpecialFiles.h"
#include <sys/stat.h>

namespace
{
    // Points HOME (and the XDG data folder) at a fresh temporary folder for one test.
    class SettingsFile : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // createTempFile only picks an unused name; createDirectory turns that name into the
            // folder that serves as HOME.
            home = juce::File::createTempFile ("velk-home");
            ASSERT_TRUE (home.createDirectory());
            // The old values are kept so TearDown can put them back; XDG_DATA_HOME is restored
            // only if it had a value before.
            oldHome = std::getenv ("HOME");
            if (const char* xdg = std::getenv ("XDG_DATA_HOME")) oldXdg = xdg;
            setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
            // With XDG_DATA_HOME unset, the default preset folder is expected under
            // HOME/.local/share, as defaultPresets spells out.
            unsetenv ("XDG_DATA_HOME");
        }

        void TearDown() override
        {
            setenv ("HOME", oldHome.toRawUTF8(), 1);
            if (oldXdg.isNotEmpty()) setenv ("XDG_DATA_HOME", oldXdg.toRawUTF8(), 1);
            // Removes the whole temporary HOME, along with any settings file and folders a test
            // created in it.
            home.deleteRecursively();
        }

        // The paths the settings code is expected to use under the temporary HOME; both the file
        // and the state are compared against them.
        juce::File settingsFile() const { return home.getChildFile (".config/VELK-Plugins/VELK-VORNIX.settings"); }
        juce::String defaultPresets() const { return home.getChildFile (".local/share/VELK-Plugins/VELK-VORNIX/Presets").getFullPathName(); }

        void writeSettings (const juce::String& attributes)
        {
            settingsFile().getParentDirectory().createDirectory();
            // Writes the whole file as one root element named VELKVORNIX carrying the given
            // attribute text, after an XML declaration. The folder is created first because it
            // does not exist in a fresh HOME.
            ASSERT_TRUE (settingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VELKVORNIX " + attributes + "/>\n"));
        }

        // Parses the file as it is on disk now, giving null when the text is not valid XML.
        std::unique_ptr<juce::XmlElement> readSettings() const { return juce::parseXML (settingsFile().loadFileAsString()); }

        juce::File home;
        juce::String oldHome, oldXdg;
    };
}

TEST_F (SettingsFile, FirstStartCreatesTheFileWithDefaults)
{
    // A fresh HOME has no config folder at all, so building the processor must create both the
    // folder and the file.
    ASSERT_FALSE (settingsFile().getParentDirectory().exists());

    VelkvornixAudioProcessor p; // the processor reads the settings as it is built

    ASSERT_TRUE (settingsFile().existsAsFile());
    EXPECT_TRUE (settingsFile().loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    auto xml = readSettings();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "VELKVORNIX");
    // Exactly three attributes, in this order, with the default size of 943 by 589.
    ASSERT_EQ (xml->getNumAttributes(), 3);
    EXPECT_EQ (xml->getAttributeName (0), "presetLocation");
    EXPECT_EQ (xml->getAttributeName (1), "window_width");
    EXPECT_EQ (xml->getAttributeName (2), "window_height");
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), defaultPresets());
    EXPECT_EQ (xml->getStringAttribute ("window_width"), "943");
    EXPECT_EQ (xml->getStringAttribute ("window_height"), "589");

    EXPECT_EQ (p.presetLocationValue.toString(), defaultPresets());
    EXPECT_EQ (p.windowWidth, 943);
    EXPECT_EQ (p.windowHeight, 589);
}

TEST_F (SettingsFile, StoredSizeIsTakenWhenTheWidthDiffers)
{
    // Each case gives the file's attributes, the size the state should take, and the width and
    // height the file should then hold.
    struct Case { const char* attributes; int width, height; const char* fileWidth; const char* fileHeight; };
    // A width of 1200 takes the stored size, even with no height, which then reads 0. A width
    // equal to the default 943 keeps 943 by 589 in the state but leaves 600 in the file. A width
    // of abc, 0 or nan, or no width at all, gives the defaults, which are also written back.
    const Case cases[] = {
        { "presetLocation=\"/p\" window_width=\"1200\" window_height=\"750\"", 1200, 750, "1200", "750" },
        { "presetLocation=\"/p\" window_width=\"943\" window_height=\"600\"",  943, 589, "943", "600" },
        { "presetLocation=\"/p\" window_width=\"1200\"",                       1200, 0, "1200", "0" },
        { "presetLocation=\"/p\" window_width=\"abc\" window_height=\"700\"",  943, 589, "943", "589" },
        { "presetLocation=\"/p\" window_width=\"0\" window_height=\"700\"",    943, 589, "943", "589" },
        { "presetLocation=\"/p\" window_width=\"nan\" window_height=\"700\"",  943, 589, "943", "589" },
        { "presetLocation=\"/p\"",                                             943, 589, "943", "589" },
    };

    for (auto& c : cases)
    {
        writeSettings (c.attributes);
        PluginSettingState s;
        s.loadSettings();

        EXPECT_EQ (s.windowWidth, c.width) << c.attributes;
        EXPECT_EQ (s.windowHeight, c.height) << c.attributes;
        EXPECT_EQ (s.presetLocationValue.toString(), "/p") << c.attributes;

        auto xml = readSettings();
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("window_width"), c.fileWidth) << c.attributes;
        // A missing height reads as 0 here, which matches the third case.
        EXPECT_EQ (xml->getStringAttribute ("window_height", "0"), c.fileHeight) << c.attributes;
        EXPECT_EQ (xml->getStringAttribute ("presetLocation"), "/p") << c.attributes;
    }
}

TEST_F (SettingsFile, SaveKeepsOtherAttributesAndLeavesNoTemporaryFile)
{
    // theme and extra are attributes the settings code does not use; they surround the known ones
    // so that both their survival and their positions are checked.
    writeSettings ("theme=\"dark\" presetLocation=\"/p\" window_width=\"943\" window_height=\"589\" extra=\"1\"");
    PluginSettingState s;
    s.loadSettings();
    s.windowWidth = 1100;
    s.windowHeight = 687;
    s.presetLocationValue = "/q";
    s.saveSettings();

    auto xml = readSettings();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("theme"), "dark");
    EXPECT_EQ (xml->getStringAttribute ("extra"), "1");
    // presetLocation was second in the written file and must still be second after the save.
    EXPECT_EQ (xml->getAttributeName (1), "presetLocation"); // attributes keep their place
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), "/q");
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1100);
    EXPECT_EQ (xml->getIntAttribute ("window_height"), 687);

    // The settings file is the only entry in its folder, so the save left no temporary file beside
    // it.
    EXPECT_EQ (settingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    PluginSettingState next; // the next instance opens at the saved size
    next.loadSettings();
    EXPECT_EQ (next.windowWidth, 1100);
    EXPECT_EQ (next.windowHeight, 687);
    EXPECT_EQ (next.presetLocationValue.toString(), "/q");
}

// Two instances share the file: one chooses a preset folder, the other then saves its window
// size. The choice stays in the file, and a later save of the other's own new folder still wins.
TEST_F (SettingsFile, AWindowSizeSaveKeepsAFolderAnotherInstanceChose)
{
    // Both instances load the same file before either of them saves.
    writeSettings ("presetLocation=\"/p\" window_width=\"943\" window_height=\"589\"");
    PluginSettingState a, b;
    a.loadSettings();
    b.loadSettings();

    a.presetLocationValue = "/chosen";
    a.saveSettings();

    b.windowWidth = 1100;
    b.windowHeight = 687;
    // b never changed its folder, so its size save must not write its stale /p over a's choice.
    b.saveSettings();

    auto xml = readSettings();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("presetLocation"), "/chosen");
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 1100);

    PluginSettingState next;
    next.loadSettings();
    EXPECT_EQ (next.presetLocationValue.toString(), "/chosen");

    b.presetLocationValue = "/mine";
    b.saveSettings();
    // b's own change of folder is written and replaces /chosen.
    EXPECT_EQ (readSettings()->getStringAttribute ("presetLocation"), "/mine");

    // choosing the folder the instance already shows writes it too
    a.saveSettings();
    EXPECT_EQ (readSettings()->getStringAttribute ("presetLocation"), "/mine");
    // A plain save from a left /mine in place because a's folder had not changed since its last
    // save; passing true writes a's folder anyway and brings /chosen back.
    a.saveSettings (true);
    EXPECT_EQ (readSettings()->getStringAttribute ("presetLocation"), "/chosen");
}

TEST_F (SettingsFile, DamagedOrDeletedFileIsReplacedWithDefaults)
{
    // Empty, garbage, truncated, doctype-bearing and wrongly rooted files are all treated as
    // damaged. The last one also carries a folder and a size, and neither may be taken.
    for (const char* damaged : { "", "garbage \x01\x02", "<VELKVORNIX window_width=\"1200\"", "<!DOCTYPE x><VELKVORNIX/>",
                                 "<OTHER presetLocation=\"/etc\" window_width=\"5000\" window_height=\"3000\"/>" })
    {
        settingsFile().getParentDirectory().createDirectory();
        settingsFile().replaceWithText (damaged);

        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.windowWidth, 943) << damaged;
        EXPECT_EQ (s.presetLocationValue.toString(), defaultPresets()) << damaged;

        auto xml = readSettings();
        ASSERT_NE (xml, nullptr) << damaged;
        EXPECT_EQ (xml->getTagName(), "VELKVORNIX") << damaged;
        EXPECT_EQ (xml->getIntAttribute ("window_width"), 943) << damaged;
    }

    // Not a regular file, or far too large: read as damaged, at once, and replaced by a file
    const juce::String tooLarge = "<VELKVORNIX presetLocation=\"/p\" window_width=\"1200\"/><!--"
                                + juce::String::repeatedString ("x", 1024 * 1024) + "-->";
    // For each kind, the file is removed and the settings path is rebuilt as a named pipe, a link
    // to /dev/zero, or over a megabyte of valid XML padded inside a comment.
    for (const char* kind : { "fifo", "device link", "too large" })
    {
        const juce::String path = settingsFile().getFullPathName();
        settingsFile().deleteFile();
        if (juce::String (kind) == "fifo")
        {
            ASSERT_TRUE (velktest::makeFifo (settingsFile()));
        }
        else if (juce::String (kind) == "device link")
        {
            ASSERT_TRUE (velktest::linkToDevZero (settingsFile()));
        }
        else
        {
            ASSERT_TRUE (settingsFile().replaceWithText (tooLarge));
        }

        PluginSettingState s;
        {
            // loadSettings must return before the deadline of 2000, so it may neither block on the
            // pipe nor read endlessly from the device.
            velktest::ScopedDeadline deadline (std::string ("reading a settings file: ") + kind, 2000);
            s.loadSettings();
        }
        EXPECT_EQ (s.windowWidth, 943) << kind;
        EXPECT_EQ (s.presetLocationValue.toString(), defaultPresets()) << kind;
        struct stat info;
        // lstat does not follow links, so this proves the path now holds a regular file and not
        // the pipe or the link.
        ASSERT_TRUE (lstat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode)) << kind;
        ASSERT_NE (readSettings(), nullptr) << kind;
        EXPECT_EQ (readSettings()->getIntAttribute ("window_width"), 943) << kind;
    }

    // saving after the file was deleted writes the defaults, not the current size
    PluginSettingState s;
    s.loadSettings();
    s.windowWidth = 1300;
    s.presetLocationValue = "/elsewhere";
    // The file vanishes after loading but before saving.
    settingsFile().deleteFile();
    s.saveSettings();

    auto xml = readSettings();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("window_width"), 943);
    // The save also resets the state's folder to the default, not only the file's.
    EXPECT_EQ (s.presetLocationValue.toString(), defaultPresets());
}

TEST_F (SettingsFile, DefaultPresetFolderHonoursXdgDataHome)
{
    // An absolute XDG_DATA_HOME becomes the base of the preset folder.
    setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    EXPECT_EQ (PluginSettingState::getDefaultPresetFolder(), home.getChildFile ("data/VELK-Plugins/VELK-VORNIX/Presets"));

    setenv ("XDG_DATA_HOME", "relative/path", 1); // not absolute: ignored
    EXPECT_EQ (PluginSettingState::getDefaultPresetFolder().getFullPathName(), defaultPresets());
    // TearDown only sets XDG_DATA_HOME back when it had a value, so the variable is unset here.
    unsetenv ("XDG_DATA_HOME");
}
