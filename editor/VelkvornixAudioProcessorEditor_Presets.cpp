/*
 * Runs the editor's main menu, preset menu, preset arrows and preset file actions. The menus and
 * arrows all hand their item id to handleMainMenuResult: named ids run commands, and any other id
 * is taken as a 1-based index into presetFiles and passed to schedulePresetLoad.
 * schedulePresetLoad records the path and triggers an async update. handleAsyncUpdate then closes
 * the presetLoadEnabled gate, loads the file and restarts the presetLoadReady timer.
 * failedPresetFile is set by a failed load and cleared by a good load, save or initialise; it
 * decides where the arrows step from. Message boxes are owned by the editor, and a serial number
 * makes callbacks from replaced boxes do nothing.
 */
#include "editor/VelkvornixAudioProcessorEditor.h"
#include "core/VelkvornixAudioProcessor.h"
#include "editor/VelkPresetFiles.h"

// The editor's main menu, preset menu, preset arrows and preset files.

namespace
{
    // Fractions of the editor's size that size the popups: an editor 1000 px wide and 600 px high
    // gives a main menu at least 230 px wide, a preset menu at least 200 px wide and items 24 px
    // tall.
    constexpr float mainMenuWidthFactor = 0.23f;
    constexpr float presetMenuWidthFactor = 0.2f;
    constexpr float menuItemHeightFactor = 0.04f;
    // Interval of the presetLoadReady timer that loadPresetFile starts after each load.
    constexpr int presetLoadPauseMs = 250;
}

void VelkvornixAudioProcessorEditor::showMainMenu (juce::Button& menuButton)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&menuButton)
                             .withMinimumWidth ((int) ((float) getWidth() * mainMenuWidthFactor))
                             .withMaximumNumColumns (16)
                             .withStandardItemHeight ((int) ((float) getHeight() * menuItemHeightFactor));

    // The menu is asynchronous, so the editor and the button are captured as SafePointers; either
    // may be gone when the choice arrives. A result of 0 means the menu closed without a choice.
    createMainMenu().showMenuAsync (options, [safe = SafePointer<VelkvornixAudioProcessorEditor> (this),
                                              button = SafePointer<juce::Button> (&menuButton)] (int result)
    {
        if (safe == nullptr)
            return;

        if (result > 0)
            safe->handleMainMenuResult (result);

        // The button goes back to its normal state whether or not an item was chosen.
        if (button != nullptr)
            button->setState (juce::Button::buttonNormal);
    });
}

void VelkvornixAudioProcessorEditor::showPresetMenu (juce::Button& presetButton)
{
    const auto folder = pluginProcessor->presetLocationValue.toString();

    // With no preset folder stored there is nothing to list, so no menu opens.
    if (folder.isEmpty())
        return;

    auto menu = buildPresetMenu (folder);

    // an empty menu does not open
    if (menu.getNumItems() == 0)
        return;

    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&presetButton)
                             .withMinimumWidth ((int) ((float) getWidth() * presetMenuWidthFactor))
                             .withMaximumNumColumns (8)
                             .withStandardItemHeight ((int) ((float) getHeight() * menuItemHeightFactor));

    // Preset ids reach handleMainMenuResult like main-menu ids, and end up in its default branch.
    menu.showMenuAsync (options, [safe = SafePointer<VelkvornixAudioProcessorEditor> (this)] (int result)
    {
        if (safe == nullptr || result <= 0)
            return;

        safe->handleMainMenuResult (result);
        // Keyboard focus is taken from every component once a preset has been picked.
        juce::Component::unfocusAllComponents();
    });
}

void VelkvornixAudioProcessorEditor::stepToPreset (bool forward)
{
    // After a failed load the arrows go on from the preset that failed, though the current
    // preset file stayed, so a broken preset never blocks the way.
    const auto& from = failedPresetFile.isNotEmpty() ? failedPresetFile : pluginProcessor->currentPresetFile;
    // Only an id inside presetFiles' 1-based range is acted on, so any other value from
    // stepPreset, such as 0, leaves things as they are.
    const int id = stepPreset (forward, from, pluginProcessor->presetLocationValue.toString());

    if (id >= 1 && id <= presetFiles.size())
        handleMainMenuResult (id);
}

void VelkvornixAudioProcessorEditor::handleMainMenuResult (int id)
{
    // Named command ids are matched first. Every other id falls through to the preset path.
    switch (id)
    {
        case save:                    savePreset(); break;
        case saveAs:                  savePresetAs(); break;
        case initialize:              initialisePlugin(); break;
        case setPresetFolderLocation: choosePresetFolder(); break;
        case openPresetFolder:        showPresetFolder(); break;
        case visitWebsite:            openWithSystem (homePageLink.getURL().toString (false)); break;
        case goToManualPage:          openWithSystem (manualPageLink.getURL().toString (false)); break;
        case bugReport:               openWithSystem (contactPageLink.getURL().toString (false)); break;
        case about:                   showMessageBox ({}, getAboutText(), juce::MessageBoxIconType::NoIcon); break;
        case resetWindowSize:         resetToDefaultWindowSize(); break;
        // For example, id 3 asks for presetFiles[2]. schedulePresetLoad drops an id outside the
        // list.
        default:                      schedulePresetLoad (id); break;
    }
}

void VelkvornixAudioProcessorEditor::schedulePresetLoad (int id)
{
    // presetLoadEnabled is cleared in handleAsyncUpdate, so requests that come while it is false
    // are dropped, not queued.
    if (! presetLoadEnabled || id < 1 || id > presetFiles.size())
        return;

    // The path is taken now: the list is rebuilt whenever a menu opens or an arrow is pressed.
    pendingPresetIndex = id;
    // Ids are 1-based and presetFiles is 0-based.
    pendingPresetPath = presetFiles[id - 1];
    // When several requests come before the message loop runs, the pending fields are overwritten,
    // so only the last one is loaded.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void VelkvornixAudioProcessorEditor::handleAsyncUpdate()
{
    // The gate closes on every update, even when no request is pending.
    presetLoadEnabled = false;

    // -1 marks "no request".
    if (pendingPresetIndex != -1)
        loadPresetFile (pendingPresetPath);

    // Cleared afterwards, so a later update with no new request loads nothing.
    pendingPresetIndex = -1;
}

void VelkvornixAudioProcessorEditor::loadPresetFile (const juce::String& path)
{
    juce::String problem;

    // On failure, loadPreset puts the reason into problem, which the warning box shows.
    if (velkpreset::loadPreset (*pluginProcessor, juce::File (path), problem))
    {
        // A good load drops the failed path, so the arrows step from currentPresetFile again.
        failedPresetFile.clear();
        // The band columns' slot order is refreshed from the state just loaded.
        restackBandContainers();
    }
    else
    {
        // stepToPreset reads this path while it is set.
        failedPresetFile = path;
        // The arrows go on from the failed file's place in the list; one no longer listed (renamed
        // or removed meanwhile) steps as from outside the folder, not from an earlier step.
        currentPresetIndex = -1;
        showMessageBox ("Preset not loaded", problem + "\nNothing was changed.", juce::MessageBoxIconType::WarningIcon);
    }

    // Keeps running: every firing opens the gate again.
    startTimer (presetLoadReady, presetLoadPauseMs);
}

void VelkvornixAudioProcessorEditor::savePreset()
{
    // With no current preset file, Save works like Save As.
    if (pluginProcessor->currentPresetFile.isEmpty())
    {
        savePresetAs();
        return;
    }

    writePresetFile (juce::File (pluginProcessor->currentPresetFile));
}

void VelkvornixAudioProcessorEditor::savePresetAs()
{
    // The chooser is kept in a member so it lives while the asynchronous dialog is open. Its
    // filter is "*" plus the preset extension, and the last argument asks for the native dialog.
    fileChooser = std::make_unique<juce::FileChooser> ("save preset as...", velkpreset::saveAsStartFile (*pluginProcessor),
                                                       juce::String ("*") + velkpreset::fileExtension, true);

    const int modes = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                    | juce::FileBrowserComponent::warnAboutOverwriting;

    launchFileChooser (modes, [safe = SafePointer<VelkvornixAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
    {
        const auto chosen = chooser.getResult();

        // An empty File means the dialog was cancelled.
        if (safe == nullptr || chosen == juce::File())
            return;

        // For example, typing "Lead" gives "Lead" with the preset extension added. If that file
        // exists, the dialog never warned about it, so the box below asks.
        const auto file = velkpreset::withPresetExtension (chosen);

        // The dialog asked about the name as typed, not about the one with the extension added.
        if (file != chosen && file.exists())
        {
            // The confirm callback runs finishSaveAs only when "Replace" is pressed, and only if
            // the editor still exists.
            safe->showMessageBox ("Replace preset?", "A preset named \"" + file.getFileName() + "\" already exists in \""
                                      + file.getParentDirectory().getFullPathName() + "\". Do you want to replace it?",
                                  juce::MessageBoxIconType::QuestionIcon, "Replace",
                                  [safe, file] { if (safe != nullptr) safe->finishSaveAs (file); });
            return;
        }

        safe->finishSaveAs (file);
    });
}

void VelkvornixAudioProcessorEditor::finishSaveAs (const juce::File& file)
{
    // The save folder is remembered only after a successful write.
    if (writePresetFile (file))
        pluginProcessor->lastSaveFolder = file.getParentDirectory().getFullPathName();
}

bool VelkvornixAudioProcessorEditor::writePresetFile (const juce::File& file)
{
    // Checked before writing, because afterwards the file may exist either way; the answer only
    // words the error message.
    const bool fileWasThere = file.existsAsFile();

    if (velkpreset::savePreset (*pluginProcessor, file))
    {
        // A good save also drops any failed preset path, so the arrows stop stepping from it.
        failedPresetFile.clear();
        return true;
    }

    auto text = "The preset could not be written to \"" + file.getFullPathName() + "\".";

    if (fileWasThere)
        text << "\nAn existing file there was left as it was.";

    showMessageBox ("Preset not saved", text, juce::MessageBoxIconType::WarningIcon);
    return false;
}

void VelkvornixAudioProcessorEditor::initialisePlugin()
{
    // Afterwards the failed path is cleared and the band slot order refreshed, as after a good
    // load.
    velkpreset::initialiseAll (*pluginProcessor);
    failedPresetFile.clear();
    restackBandContainers();
}

void VelkvornixAudioProcessorEditor::choosePresetFolder()
{
    const auto current = pluginProcessor->presetLocationValue.toString();
    // An absolute stored location starts the dialog at the nearest existing folder above its
    // parent. Anything else starts from an empty File.
    const auto start = juce::File::isAbsolutePath (current) ? velkpreset::nearestExistingFolder (juce::File (current).getParentDirectory())
                                                            : juce::File();

    fileChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of VELK-VORNIX", start, juce::String(), true);

    const int modes = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories;

    launchFileChooser (modes, [safe = SafePointer<VelkvornixAudioProcessorEditor> (this)] (const juce::FileChooser& chooser)
    {
        const auto chosen = chooser.getResult();

        if (safe == nullptr || chosen == juce::File())
            return;

        // The chosen folder is stored and the settings are saved at once.
        safe->pluginProcessor->presetLocationValue = chosen.getFullPathName();
        safe->pluginProcessor->saveSettings (true);
    });
}

void VelkvornixAudioProcessorEditor::launchFileChooser (int modes, std::function<void (const juce::FileChooser&)> callback)
{
    // JUCE's zenity dialog makes its start folder the whole host's working directory; the dialog
    // has been started by the time launchAsync returns and prints absolute paths, so the host
    // gets its own back at once.
    const auto workingDirectory = juce::File::getCurrentWorkingDirectory();
    fileChooser->launchAsync (modes, std::move (callback));
    workingDirectory.setAsCurrentWorkingDirectory();
}

void VelkvornixAudioProcessorEditor::showPresetFolder()
{
    const auto folder = pluginProcessor->presetLocationValue.toString();

    // A relative or no-longer-existing location is ignored without a message.
    if (juce::File::isAbsolutePath (folder) && juce::File (folder).exists())
        openWithSystem (folder);
}

void VelkvornixAudioProcessorEditor::resetToDefaultWindowSize()
{
    // Limits are not consulted; resized() saves the size a moment later.
    setBounds (getX(), getY(), pluginProcessor->defaultWindowWidth, pluginProcessor->defaultWindowHeight);
}

void VelkvornixAudioProcessorEditor::restackBandContainers()
{
    // Bands 0, 1 and 2, as set up for the band slots.
    for (int band = 0; band < 3; ++band)
        refreshBandSlotOrder (band);
}

void VelkvornixAudioProcessorEditor::showMessageBox (const juce::String& title, const juce::String& text,
                                                     juce::MessageBoxIconType icon, const juce::String& confirmText,
                                                     std::function<void()> onConfirm)
{
    // A confirm label gives two buttons, the label and "Cancel"; without one, the box has a single
    // "OK".
    const bool asks = confirmText.isNotEmpty();

    // Owned by the editor, so it goes when the editor closes; a new box replaces the one showing.
    messageBox.reset (getLookAndFeel().createAlertWindow (title, text, asks ? confirmText : juce::String ("OK"),
                                                          asks ? juce::String ("Cancel") : juce::String(), {},
                                                          icon, asks ? 2 : 1, this));
    // The text is drawn, not a child: screen readers get it as the description.
    messageBox->setDescription (text);
    // Each new box raises the serial. A callback that carries an older serial belongs to a
    // replaced box and returns without touching the current one.
    const auto serial = ++messageBoxSerial;

    // The final false keeps the box from deleting itself when dismissed; messageBox owns it.
    messageBox->enterModalState (true, juce::ModalCallbackFunction::create (
        [safe = SafePointer<VelkvornixAudioProcessorEditor> (this), serial, onConfirm = std::move (onConfirm)] (int result)
        {
            if (safe == nullptr || safe->messageBoxSerial != serial)
                return;

            // The finished box is freed here.
            safe->messageBox.reset();

            // Result 1 is the first button: the confirm label, or "OK" when no callback was given.
            if (result == 1 && onConfirm != nullptr)
                onConfirm();
        }), false);
}
