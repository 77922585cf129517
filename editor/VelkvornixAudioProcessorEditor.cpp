#include "editor/VelkvornixAudioProcessorEditor.h"
#include "core/VelkvornixAudioProcessor.h"

namespace
{
    const char* const bandKeys[] = { "lowband", "midband", "highband" };

    juce::Value& slotOrderValueOf (VelkvornixAudioProcessor& p, int band)
    {
        return band == 0 ? p.lowBandSlotOrder : band == 1 ? p.midBandSlotOrder : p.highBandSlotOrder;
    }

    juce::Value& bandNoticeOf (VelkvornixAudioProcessor& p, int band)
    {
        return band == 0 ? p.lowBandNotice : band == 1 ? p.midBandNotice : p.highBandNotice;
    }

    // The look's colours for what it draws without a look of its own: tooltips, alert boxes, text
    // buttons and the core's context menus.
    void setMainLookColours (juce::LookAndFeel& look)
    {
        look.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xff222222));
        look.setColour (juce::AlertWindow::textColourId, juce::Colour (0xcccccccc));
        look.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0xff707070));
        look.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
        look.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff303030));
        look.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        look.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff9f9f9f));
        VelkMainMenuHandler::setMenuColours (look);
    }
}

VelkvornixAudioProcessorEditor::VelkvornixAudioProcessorEditor (VelkvornixAudioProcessor& p)
    : juce::AudioProcessorEditor (p), pluginProcessor (&p)
{
    tooltipWindow.setLookAndFeel (mainLook);
    mainLook->setColour (juce::TooltipWindow::backgroundColourId, juce::Colour (0xff000000));
    mainLook->setColour (juce::TooltipWindow::textColourId, juce::Colour (0xffdddddd));

    // Fonts named before keep their old face unless the cache goes with the old default look.
    juce::LookAndFeel::setDefaultLookAndFeel (mainLook);
    juce::Typeface::clearTypefaceCache();

    setMainLookColours (*mainLook);

    mainPanel = std::make_unique<VelkVORNIX_GuiMain> (*p.parameterState, this, this, p.presetNameValue,
                                                      p.compareIndex, p.busyValue);
    addAndMakeVisible (*mainPanel);
    mainPanel->addMouseListener (this, true);

    slotInitNotice.referTo (p.slotNotice);
    slotInitNotice.addListener (this);

    setResizable (true, true);

    // Truncated, not rounded: 471 x 294 to 9432 x 5896.
    setResizeLimits ((int) (designWidth * 0.4f), (int) (designHeight * 0.4f),
                     (int) (designWidth * 8.0f), (int) (designHeight * 8.0f));
    getConstrainer()->setFixedAspectRatio (designWidth / designHeight);

    presetLoadEnabled = true;
    pendingPresetIndex = -1;

    for (int band = 0; band < 3; ++band)
    {
        bandOrderNotice[band].referTo (bandNoticeOf (p, band));
        bandOrderNotice[band].addListener (this);
        slotOrders[band].referTo (slotOrderValueOf (p, band));
        slotOrders[band].addListener (this);
    }

    startTimer (meterUpdate, 80);
    startTimer (slotOrderRefresh, 100);
    stopTimer (presetLoadReady);

    // The settings file may hold any size: the stored width, within the limits, decides, and a
    // stored height that does not fit it is replaced by the one the fixed aspect gives.
    auto* limits = getConstrainer();
    const int width = juce::jlimit (limits->getMinimumWidth(), limits->getMaximumWidth(), p.windowWidth);
    const int height = fitsAspect (width, p.windowHeight) ? p.windowHeight : aspectHeightFor (width);
    setSize (width, juce::jlimit (limits->getMinimumHeight(), limits->getMaximumHeight(), height));
}

int VelkvornixAudioProcessorEditor::aspectHeightFor (int width) const
{
    // Rounded as JUCE's constrainer rounds it when the window is dragged.
    return juce::roundToInt (width / (double) (designWidth / designHeight));
}

bool VelkvornixAudioProcessorEditor::fitsAspect (int width, int height) const
{
    // Hosts round the height either way: a pixel off still fits.
    return std::abs ((juce::int64) height - aspectHeightFor (width)) <= 1;
}

juce::Rectangle<int> VelkvornixAudioProcessorEditor::contentBounds()
{
    auto* limits = getConstrainer();
    const int minWidth = limits->getMinimumWidth(), maxWidth = limits->getMaximumWidth();

    if (fitsAspect (getWidth(), getHeight()) && getWidth() >= minWidth && getWidth() <= maxWidth)
        return getLocalBounds();

    const auto widthForHeight = (int) std::floor (getHeight() * (double) (designWidth / designHeight));
    int width = juce::jlimit (minWidth, maxWidth, juce::jmin (getWidth(), widthForHeight));

    // The height is rounded, so a width a pixel narrower may be needed to fit.
    while (width > minWidth && aspectHeightFor (width) > getHeight())
        --width;

    return { width, aspectHeightFor (width) };
}

VelkvornixAudioProcessorEditor::~VelkvornixAudioProcessorEditor()
{
    // A size set moments before the window closes is saved now, or the next window would open
    // at the old size.
    if (isTimerRunning (windowSizeSave))
        timerCallback (windowSizeSave);

    for (int id = meterUpdate; id <= windowSizeSave; ++id)
        stopTimer (id);

    cancelPendingUpdate();

    // A menu still open on a panel would outlive the window, and perhaps the look drawing it.
    juce::PopupMenu::dismissAllActiveMenus();

    if (mainLook.getReferenceCount() == 1)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    slotInitNotice.removeListener (this);

    for (auto& notice : bandOrderNotice)
        notice.removeListener (this);

    for (auto& order : slotOrders)
        order.removeListener (this);

    tooltipWindow.setLookAndFeel (nullptr);
}

void VelkvornixAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    // Right-click or ctrl-click anywhere in the panel tree: the core recognises the slot or band
    // by the clicked component's ID.
    if (event.mods.isRightButtonDown() || event.mods.isCtrlDown())
        pluginProcessor->showSlotContextMenu (event, { 0, 0, getWidth(), getHeight() });
}

void VelkvornixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffffffff));
}

void VelkvornixAudioProcessorEditor::resized()
{
    // The rest of the window, if any, shows the editor's own background.
    if (mainPanel != nullptr)
        mainPanel->setBounds (contentBounds());

    // Saved once the size has stopped changing, so a drag writes the file once.
    startTimer (windowSizeSave, 300);
}

void VelkvornixAudioProcessorEditor::timerCallback (int timerId)
{
    switch (timerId)
    {
        case meterUpdate:
            feedMeters();
            break;

        case slotOrderRefresh:
            stopTimer (slotOrderRefresh);

            if (mainPanel == nullptr)
                return;

            for (int band = 0; band < 3; ++band)
                refreshBandSlotOrder (band);
            break;

        case presetLoadReady:
            // Keeps running: every further firing opens the gate again.
            presetLoadEnabled = true;
            break;

        case windowSizeSave:
        {
            stopTimer (windowSizeSave);

            // A stored height that does not fit its width (a damaged or hand-edited file) is
            // mended with the window's own size, or every new window would have to mend it again.
            // A window off the aspect stores the size its panel keeps, so the next one opens alike.
            const auto content = contentBounds();

            if (content.getWidth() != pluginProcessor->windowWidth
                || ! fitsAspect (pluginProcessor->windowWidth, pluginProcessor->windowHeight))
            {
                pluginProcessor->windowWidth = content.getWidth();
                pluginProcessor->windowHeight = content.getHeight();
                pluginProcessor->saveSettings();
            }
            break;
        }

        default:
            break;
    }
}

void VelkvornixAudioProcessorEditor::feedMeters()
{
    if (mainPanel == nullptr)
        return;

    // The audio thread writes the levels without a lock; each is read whole.
    auto* engine = pluginProcessor->engine.get();
    auto level = [engine] (int index) { return engine != nullptr ? engine->getMeterLevel (index) : 0.0f; };

    for (int band = 0; band < 3; ++band)
    {
        if (auto& column = mainPanel->bandContainers[band]; column != nullptr && column->bandPanel != nullptr)
        {
            auto& meter = column->bandPanel->meter;
            meter.leftMeter.fillSamples (level (VelkVORNIX_EngineMain::lowLeft + 2 * band));
            meter.rightMeter.fillSamples (level (VelkVORNIX_EngineMain::lowRight + 2 * band));
        }
    }

    if (auto* inOut = mainPanel->inOutPanel.get())
    {
        inOut->meter.leftMeter.fillSamples (level (VelkVORNIX_EngineMain::outLeft));
        inOut->meter.rightMeter.fillSamples (level (VelkVORNIX_EngineMain::outRight));
    }
}

void VelkvornixAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    const auto id = button->getComponentID();

    if (id == "undo")
    {
        if (pluginProcessor->undoManager->canUndo())
            pluginProcessor->undoManager->undo();
    }
    else if (id == "redo")
    {
        if (pluginProcessor->undoManager->canRedo())
            pluginProcessor->undoManager->redo();
    }
    else if (id == "comparebutton")
    {
        selectSnapshotFromCompareButton (*button);
    }
    else if (id == "snapshot_copypaste")
    {
        pluginProcessor->storeCurrentIntoActiveSnapshot();
    }
    else if (id == "menu")
    {
        showMainMenu (*button);
    }
    else if (id == "preset")
    {
        showPresetMenu (*button);
    }
    else if (id == "preset_left" || id == "preset_right")
    {
        stepToPreset (id == "preset_right");
    }
    else
    {
        for (int band = 0; band < 3; ++band)
        {
            if (id == bandKeys[band] + juce::String ("_mute"))
                handleBandSwitch (*button, band, false);
            else if (id == bandKeys[band] + juce::String ("_solo"))
                handleBandSwitch (*button, band, true);
        }
    }
}

void VelkvornixAudioProcessorEditor::handleBandSwitch (juce::Button& button, int band, bool isSolo)
{
    // Only the user's own click: a switch that its attachment moves (undo, A/B, a preset,
    // automation) arrives here as a click too, and its parameter change is complete as it is.
    if (! VelkVORNIX_BandPanel_Main::isUserClick (button))
        return;

    const bool on = button.getToggleState();

    if (isSolo)
        pluginProcessor->setBandSolo (band, on);
    else if (on)
        pluginProcessor->setParameterByIndex (pluginProcessor->parameterIds.indexOf (bandKeys[band] + juce::String ("_solo")), 0.0f);
}

void VelkvornixAudioProcessorEditor::refreshBandSlotOrder (int band)
{
    // The core puts 12345 in place of a stored code that is not the five slots.
    pluginProcessor->applyBandSlotOrder (band);

    if (mainPanel != nullptr)
        if (auto& column = mainPanel->bandContainers[band])
            column->setSlotOrderCode (slotOrderValueOf (*pluginProcessor, band).toString().getIntValue());
}

void VelkvornixAudioProcessorEditor::selectSnapshotFromCompareButton (juce::Button& compareButton)
{
    const bool toB = compareButton.getToggleState();

    if (pluginProcessor->stateLoading)
    {
        // The click has already turned the toggle, and with it the compare index it shares: put
        // both back, or the button would show B while A is active and the next switch would
        // store A's values into B.
        compareButton.setToggleState (! toB, juce::dontSendNotification);
        pluginProcessor->compareIndex = toB ? 0 : 1;
        return;
    }

    pluginProcessor->selectSnapshot (toB ? 1 : 0);
    pluginProcessor->compareIndex = toB ? 1 : 0;

    mainPanel->updateCopyButtonText();

    pluginProcessor->startTimer (VelkvornixAudioProcessor::timerResendSlotParameters, 40);
    startTimer (slotOrderRefresh, 3);
}

void VelkvornixAudioProcessorEditor::labelTextChanged (juce::Label* label)
{
    // A band container reports a slot move as the new order code in its hidden order label.
    for (int band = 0; band < 3; ++band)
    {
        if (label->getComponentID() == bandKeys[band])
        {
            slotOrderValueOf (*pluginProcessor, band) = label->getText().getIntValue();
            pluginProcessor->applyBandSlotOrder (band);
            return;
        }
    }
}

void VelkvornixAudioProcessorEditor::valueChanged (juce::Value& value)
{
    if (value.refersToSameSourceAs (slotInitNotice))
    {
        const auto text = slotInitNotice.toString();

        if (text.isEmpty())
            return;

        // "highband_slot5_1", "master_fxslot_1": band or master, slot key, value.
        juce::StringArray tokens;
        tokens.addTokens (text, "_", "\"");

        if (tokens[0] == "master" && mainPanel != nullptr && mainPanel->masterFxPanel != nullptr)
            mainPanel->masterFxPanel->resetSlotToDefaults (tokens[1], tokens[2]);

        for (int band = 0; band < 3; ++band)
            if (tokens[0] == bandKeys[band] && mainPanel != nullptr && mainPanel->bandContainers[band] != nullptr)
                mainPanel->bandContainers[band]->resetSlotToDefaults (tokens[1], tokens[2]);

        slotInitNotice = juce::String();
        return;
    }

    for (int band = 0; band < 3; ++band)
    {
        if (value.refersToSameSourceAs (bandOrderNotice[band]))
        {
            // Also when the text is empty again: the column and the engine are then brought in
            // line with the stored order once more, which changes nothing.
            refreshBandSlotOrder (band);

            if (bandOrderNotice[band].toString().isNotEmpty())
                bandOrderNotice[band] = juce::String();
            return;
        }

        if (value.refersToSameSourceAs (slotOrders[band]))
        {
            refreshBandSlotOrder (band);
            return;
        }
    }
}
