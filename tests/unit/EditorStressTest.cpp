// The editor as a host uses it, all at once: blocks with random automation (effect types, mutes,
// solos, anything) run on an audio thread of their own, while the message thread opens, resizes
// and closes the editor, reads and writes host states, loads presets, switches A/B, undoes and
// redoes, works the panels' controls and the context, main and preset menus, and closes the
// editor with a menu open. Seeded and counted, so a failure repeats; run it under the address and
// thread sanitizers to see what it does not assert.

#include <gtest/gtest.h>
#include <iterator>
#include "core/ParameterTable.h"
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkPresetFiles.h"
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "engine/EffectTypes.h"
#include "engine/VelkVORNIX_BandSignalProcessor.h"
#include "AudioThreadLoop.h"
#include "EditorTestRig.h"
#include "GuiTestHelpers.h"
#include "MenuTestHelpers.h"
#include "TestHelpers.h"

namespace
{
    using Editor = VelkvornixAudioProcessorEditor;

    const char* const bandNames[] = { "Low Band", "Mid Band", "High Band" };
    constexpr int masterTypeRow = ParameterTable::masterBlockStart;

    // An effect-type parameter's value for an effect: types run 0..numEffectTypeValues.
    float typeValue (int type) { return (float) type / (float) ParameterTable::numEffectTypeValues; }

    constexpr int bandMuteRow (int band) { return ParameterTable::bandStart (band) + 5; }
    constexpr int bandSoloRow (int band) { return ParameterTable::bandStart (band) + 6; }

    using velktest::slotOrderValue;

    // What a VST3 host's audio thread does: the last point of each queued parameter change (an
    // effect type, a mute or solo, anything but the master bypass and the in/out lock), then the
    // block under the processor's callback lock.
    velktest::AudioThreadLoop::Process hostBlock (VelkvornixAudioProcessor& p)
    {
        return [&p] (juce::AudioBuffer<float>& block, juce::Random& random)
        {
            auto automate = [&p] (int row, float value)
            {
                auto* param = p.getParameters()[row];
                param->setValue (value);
                param->sendValueChangedMessageToListeners (value);
            };

            for (int n = random.nextInt (3); --n >= 0;)
            {
                const int band = random.nextInt (4);
                switch (random.nextInt (4))
                {
                    case 0:  automate (band == 3 ? masterTypeRow : ParameterTable::slotTypeRow (band, 1 + random.nextInt (5)),
                                       typeValue (random.nextInt (ParameterTable::numEffectTypeValues + 1))); break;
                    case 1:  automate (random.nextBool() ? bandMuteRow (band % 3) : bandSoloRow (band % 3), random.nextBool() ? 1.0f : 0.0f); break;
                    default: automate (random.nextInt (207), random.nextFloat()); break;
                }
            }

            juce::MidiBuffer midi;
            const juce::ScopedLock lock (p.getCallbackLock());
            p.processBlock (block, midi);
        };
    }

    int hostBlockSize (juce::Random& random)
    {
        const int sizes[] = { 32, 64, 256, 441, 512, 1024 };
        return sizes[random.nextInt ((int) std::size (sizes))];
    }

    struct StressRig
    {
        StressRig()
        {
            p.prepareToPlay (48000.0, 1024);
            folder.createDirectory();

            // A few presets from random settings, and one that is not a preset.
            juce::Random random (99);
            for (int i = 0; i < 4; ++i)
            {
                for (int band = 0; band < 3; ++band)
                    p.setParameterByIndex (ParameterTable::slotTypeRow (band, 1 + random.nextInt (5)), typeValue (random.nextInt (24)));
                slotOrderValue (p, random.nextInt (3)) = 54321 - 1111 * random.nextInt (2);
                EXPECT_TRUE (velkpreset::savePreset (p, folder.getChildFile ("Preset " + juce::String (i) + ".velkpreset")));
            }
            folder.getChildFile ("Broken.velkpreset").replaceWithText ("<VELKVORNIX lowband_fxslot1=");
            velkpreset::initialiseAll (p);
            p.presetLocationValue = folder.getFullPathName();
            velktest::pumpMessages (20);
        }

        ~StressRig()
        {
            close();
            juce::PopupMenu::dismissAllActiveMenus();
            velktest::pumpMessages (50);
        }

        // On the screen, or only built (painting every moved knob would take most of the time,
        // many times over under the sanitizers).
        void open (bool onScreen)
        {
            editor.reset (dynamic_cast<Editor*> (p.createEditorIfNeeded()));
            ASSERT_NE (editor, nullptr);
            if (onScreen)
            {
                editor->setTopLeftPosition (30, 30);
                editor->addToDesktop (0);
                editor->setVisible (true);
            }
        }

        // As JUCE's plug-in clients close the view.
        void close()
        {
            if (editor != nullptr)
                p.editorBeingDeleted (editor.get());
            editor.reset();
        }

        velktest::ScopedTempHome home; // first: the processor reads the settings file
        juce::File folder { home.presetFolder() };
        VelkvornixAudioProcessor p;
        std::unique_ptr<Editor> editor;
    };

    VelkVORNIX_EffectSlotEditor& randomSlotEditor (Editor& editor, juce::Random& random)
    {
        const int band = random.nextInt (4);
        if (band == 3)
            return *editor.mainPanel->masterFxPanel->slotPanel;
        return *editor.mainPanel->bandContainers[band]->slotPanels[(size_t) random.nextInt (5)];
    }
}

TEST (EditorStress, HostAutomationWhileTheEditorOpensClosesAndLoadsStates)
{
    StressRig rig;
    auto& p = rig.p;
    auto& editor = rig.editor;
    // Another seed, or a longer run, for a local sanitizer session: VELK_STRESS_SEED, VELK_STRESS_STEPS.
    juce::Random random (juce::SystemStats::getEnvironmentVariable ("VELK_STRESS_SEED", "20240611").getLargeIntValue());

    juce::MemoryBlock savedState;
    p.getStateInformation (savedState);

    velktest::AudioThreadLoop audio (1024, hostBlockSize, hostBlock (p));

    const int steps = juce::jmax (100, juce::SystemStats::getEnvironmentVariable ("VELK_STRESS_STEPS", "300").getIntValue());
    int opened = 0, closedWithMenu = 0;

    for (int step = 0; step < steps; ++step)
    {
        SCOPED_TRACE (step);
        ASSERT_TRUE (audio.waitForBlocks (step / 2)) << "the audio thread stalled";
        const int action = random.nextInt (20);

        if (editor == nullptr)
        {
            // The host also works the plug-in while no editor is open.
            if (action < 8)
            {
                rig.open (random.nextInt (3) == 0);
                ++opened;
            }
            else if (action < 11)
            {
                p.setStateInformation (savedState.getData(), (int) savedState.getSize());
            }
            else if (action < 13)
            {
                p.getStateInformation (savedState);
            }
            else if (action < 15)
            {
                p.selectSnapshot (random.nextInt (2));
            }
            else
            {
                velktest::pumpMessages (random.nextInt (6));
            }
            continue;
        }

        auto& panel = *editor->mainPanel;

        switch (action)
        {
            case 0: // the host closes the view, sometimes with a menu, a message or a file dialog open
            {
                const int menu = random.nextInt (6);
                if (menu == 1)
                    p.showContextMenuFor (randomSlotEditor (*editor, random), editor->getLocalBounds());
                else if (menu == 2)
                    editor->showPresetMenu (panel.presetButton);
                else if (menu == 3)
                    editor->showMainMenu (panel.menuButton);
                else if (menu == 4)
                    editor->loadPresetFile (rig.folder.getChildFile ("Broken.velkpreset").getFullPathName());
                else if (menu == 5 && ! juce::FileChooser::isPlatformDialogAvailable())
                    editor->handleMainMenuResult (random.nextBool() ? VelkMainMenuHandler::saveAs
                                                                    : VelkMainMenuHandler::setPresetFolderLocation);

                if (velktest::findOpenMenuWindow() != nullptr)
                    ++closedWithMenu;

                if (random.nextBool())
                    velktest::pumpMessages (random.nextInt (5));

                rig.close();
                break;
            }

            case 1: // the host or the user resizes the window
                editor->setBoundsConstrained ({ editor->getX(), editor->getY(), 300 + random.nextInt (1100), 200 + random.nextInt (700) });
                break;

            case 2:
                p.getStateInformation (savedState);
                break;

            case 3:
                p.setStateInformation (savedState.getData(), (int) savedState.getSize());
                break;

            case 4: // a preset from the menu or the arrows
                editor->buildPresetMenu (p.presetLocationValue.toString());
                if (random.nextBool())
                    editor->handleMainMenuResult (1 + random.nextInt (editor->presetFiles.size()));
                else
                    editor->stepToPreset (random.nextBool());
                break;

            case 5: // A/B
                panel.compareButton.triggerClick();
                break;

            case 6:
                (random.nextBool() ? panel.undoButton : panel.redoButton).triggerClick();
                break;

            case 7: // the user picks an effect in a slot's menu or steps with its arrows
            {
                auto& slot = randomSlotEditor (*editor, random);
                if (random.nextBool())
                    slot.menus[0]->setSelectedItemIndex (random.nextInt (24), juce::sendNotificationSync);
                else
                    (random.nextBool() ? slot.leftArrow : slot.rightArrow).triggerClick();
                break;
            }

            case 8: // knobs and switches of a slot
            {
                auto& slot = randomSlotEditor (*editor, random);
                slot.knobs[random.nextInt (slot.knobs.size())]->setValue (random.nextDouble(), juce::sendNotificationSync);
                slot.buttons[0]->triggerClick();
                break;
            }

            case 9: // mute, solo, bypass through the band's own switches
            {
                auto& bandPanel = *panel.bandContainers[random.nextInt (3)]->bandPanel;
                bandPanel.buttons[random.nextInt (3)]->triggerClick();
                break;
            }

            case 10: // a slot moved up or down in its band
            {
                auto& column = *panel.bandContainers[random.nextInt (3)];
                column.moveSlot (random.nextInt (5), random.nextBool());
                column.layoutSlots();
                column.applySlotBounds();
                break;
            }

            case 11: // the band menu's items
                p.performContextMenuItem (bandNames[random.nextInt (3)], 2 + random.nextInt (3));
                break;

            case 12: // the slot menu's items: an effect, copy, paste, initialize
            {
                const auto id = p.slotNames[random.nextInt (p.slotNames.size())];
                const int item = random.nextInt (4) == 0 ? 5 + random.nextInt (24) : 2 + random.nextInt (3);
                p.performContextMenuItem (id, item);
                break;
            }

            case 13:
                if (random.nextInt (4) == 0)
                    editor->handleMainMenuResult (VelkMainMenuHandler::initialize);
                else
                    panel.copyButton.triggerClick();
                break;

            case 14: // a menu opens and is closed again by the user
                p.showContextMenuFor (*panel.bandContainers[random.nextInt (3)]->bandPanel, editor->getLocalBounds());
                velktest::pumpMessages (random.nextInt (3));
                juce::PopupMenu::dismissAllActiveMenus();
                break;

            case 15:
                velktest::render (*editor);
                break;

            default:
                velktest::pumpMessages (random.nextInt (8));
                break;
        }
    }

    audio.stop();
    rig.close();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_GT (opened, steps / 40);
    EXPECT_GT (closedWithMenu, steps / 200);
    EXPECT_GT (audio.blocks.load(), 100);
    EXPECT_EQ (audio.nonFiniteBlocks.load(), 0);

    // Once the timers have run: core, engine and a fresh editor agree, and nothing is left busy.
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! p.stateLoading && ! (bool) p.busyValue.getValue(); }))
        << "still loading or busy";
    rig.open (false);
    EXPECT_TRUE (velktest::pumpUntil ([&] { return ! editor->isTimerRunning (Editor::slotOrderRefresh); }));

    EXPECT_FALSE (p.stateLoading);
    EXPECT_FALSE ((bool) p.busyValue.getValue());

    for (int band = 0; band < 3; ++band)
    {
        SCOPED_TRACE (band);
        const int code = slotOrderValue (p, band).toString().getIntValue();
        EXPECT_TRUE (VelkVORNIX_BandMainAndFxPanel::isValidSlotOrderCode (code)) << code;
        EXPECT_EQ (p.engine->getBand (band).getSlotOrderCode(), code);
        EXPECT_EQ (editor->mainPanel->bandContainers[band]->getSlotOrderCode(), code);
    }

    // The effect menus (bound by an attachment of our own) and the copy button follow the core.
    for (int band = 0; band < 4; ++band)
    {
        for (int slot = 0; slot < (band == 3 ? 1 : 5); ++slot)
        {
            auto& editorSlot = band == 3 ? (VelkVORNIX_EffectSlotEditor&) *editor->mainPanel->masterFxPanel->slotPanel
                                         : (VelkVORNIX_EffectSlotEditor&) *editor->mainPanel->bandContainers[band]->slotPanels[(size_t) slot];
            const int row = band == 3 ? masterTypeRow : ParameterTable::slotTypeRow (band, slot + 1);
            EXPECT_EQ (editorSlot.menus[0]->getSelectedItemIndex(), velk::effectTypeFromValue (p.getParameters()[row]->getValue() * (float) ParameterTable::numEffectTypeValues)) << row;
            EXPECT_EQ (editorSlot.effectType, editorSlot.selectedMenuType()) << row;
        }
    }

    const bool onB = p.compareIndex.toString().getIntValue() != 0;
    EXPECT_EQ (editor->mainPanel->compareButton.getToggleState(), onB);
    EXPECT_EQ (editor->mainPanel->copyButton.getButtonText(), onB ? "B > A" : "A > B");

    // The user's settings and presets are all still there.
    auto settings = juce::parseXML (rig.home.settingsFile());
    ASSERT_NE (settings, nullptr);
    EXPECT_GT (settings->getIntAttribute ("window_width"), 0);
    EXPECT_EQ (settings->getStringAttribute ("presetLocation"), rig.folder.getFullPathName());

    for (int i = 0; i < 4; ++i)
    {
        juce::String problem;
        EXPECT_NE (velkpreset::readPresetFile (rig.folder.getChildFile ("Preset " + juce::String (i) + ".velkpreset"), problem), nullptr) << problem;
    }
}
