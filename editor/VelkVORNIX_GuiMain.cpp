/*
 * Builds and lays out the editor's main window: three band columns side by side, the crossover
 * panel under them, a right-hand column of in/out, master effects and EQ panels, and a top bar of
 * buttons. Every top bar button except the version reports to buttonListener, which tells them
 * apart by component ID. The preset name label and the compare toggle share the Values handed in,
 * so they show whatever the owner of those Values holds. All positions and sizes are recomputed
 * from the current width and height in paint and resized.
 */
#include "editor/VelkVORNIX_GuiMain.h"
#include "editor/VelkPanelLayout.h"

#ifndef JucePlugin_VersionString
 // Used only when the build does not define the plugin's version string.
 #define JucePlugin_VersionString "1.1.8"
#endif

using VelkPanelLayout::rnd;

namespace
{
    // A gap that must stay visible at small sizes.
    int gap (float fraction, int length) { return juce::jmax (2, rnd (fraction, length)); }

    const juce::Colour logoColour { 0xffdddddd };
}

VelkVORNIX_GuiMain::VelkVORNIX_GuiMain (juce::AudioProcessorValueTreeState& parameterState,
                                        juce::Button::Listener* buttonListener,
                                        juce::Label::Listener* labelListener,
                                        juce::Value presetNameValue,
                                        juce::Value compareIndex,
                                        juce::Value busyValue)
{
    for (int band = 0; band < 3; ++band)
    {
        // Every column gets the same buttonListener, labelListener and busyValue; the band index
        // picks its parameters and component IDs.
        bandContainers[band] = std::make_unique<VelkVORNIX_BandMainAndFxPanel> (parameterState, buttonListener,
                                                                               labelListener, band, busyValue);
        addAndMakeVisible (*bandContainers[band]);
    }

    crossoverPanel = std::make_unique<CrossBandPanel> (parameterState);
    addAndMakeVisible (*crossoverPanel);

    inOutPanel = std::make_unique<VelkVORNIX_InOutPanel> (parameterState);
    addAndMakeVisible (*inOutPanel);

    eqPanel = std::make_unique<VelkVORNIX_3BandEqPanel> (parameterState);
    addAndMakeVisible (*eqPanel);

    masterFxPanel = std::make_unique<VelkVORNIX_MasterFxPanel> (parameterState, busyValue);
    addAndMakeVisible (*masterFxPanel);

    struct TopBarButton
    {
        juce::TextButton& button;
        const char* text;
        const char* componentId;
    };

    // A null componentId marks the display-only entry. The preset button gets empty text because
    // presetNameLabel, given the same bounds in resized, draws the name over it.
    const TopBarButton menuLookButtons[] = {
        { versionButton, nullptr, nullptr },
        { menuButton, "Menu", "menu" },
        { presetButton, "", "preset" },
        { presetLeftButton, "<", "preset_left" },
        { presetRightButton, ">", "preset_right" },
    };

    for (const auto& b : menuLookButtons)
    {
        b.button.setLookAndFeel (&menuButtonLook);

        if (b.componentId == nullptr)
        {
            // The version is only shown: it takes no clicks and no hover.
            b.button.setButtonText (juce::String ("ver ") + JucePlugin_VersionString);
            b.button.setInterceptsMouseClicks (false, false);
        }
        else
        {
            b.button.setButtonText (b.text);
            b.button.addListener (buttonListener);
            b.button.setComponentID (b.componentId);
        }

        setTopBarColours (b.button);
        addAndMakeVisible (b.button);
    }

    // Lies on the preset button: clicks on the name go through to it.
    presetNameLabel.setJustificationType (juce::Justification::centred);
    presetNameLabel.setInterceptsMouseClicks (false, true);
    presetNameLabel.setLookAndFeel (&presetNameLook);
    // referTo shares presetNameValue's source, so the label shows each name the owner writes into
    // it.
    presetNameLabel.getTextValue().referTo (presetNameValue);
    presetNameLook.setColour (juce::Label::textColourId, juce::Colour (0xffdddddd));
    addAndMakeVisible (presetNameLabel);

    for (auto* b : { &undoButton, &redoButton })
    {
        const bool isUndo = b == &undoButton;
        b->setLookAndFeel (&undoRedoLook);
        b->addListener (buttonListener);
        setTopBarColours (*b);
        b->setComponentID (isUndo ? "undo" : "redo");
        b->setButtonText (isUndo ? "Undo" : "Redo");
        addAndMakeVisible (*b);
    }

    // Shows and follows the active snapshot: off = A, on = B.
    compareButton.setName ("Compare Button");
    compareButton.setLookAndFeel (&compareLook);
    compareButton.addListener (buttonListener);
    compareButton.getToggleStateValue().referTo (compareIndex);
    compareButton.setComponentID ("comparebutton");
    compareButton.setClickingTogglesState (true);
    compareButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    compareButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff323232));
    compareButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
    compareButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff8d8d8d));
    addAndMakeVisible (compareButton);

    // Sets the copy text for the starting compare state before this object starts listening to the
    // toggle value; the destructor removes that listener again.
    updateCopyButtonText();
    compareButton.getToggleStateValue().addListener (this);
    copyButton.setLookAndFeel (&copyLook);
    copyButton.addListener (buttonListener);
    copyButton.setComponentID ("snapshot_copypaste");
    setTopBarColours (copyButton);
    addAndMakeVisible (copyButton);

    setOpaque (true);
}

VelkVORNIX_GuiMain::~VelkVORNIX_GuiMain()
{
    compareButton.getToggleStateValue().removeListener (this);
}

void VelkVORNIX_GuiMain::updateCopyButtonText()
{
    // Off, with snapshot A active, reads "A > B"; on reads "B > A".
    copyButton.setButtonText (compareButton.getToggleState() ? "B > A" : "A > B");
}

void VelkVORNIX_GuiMain::setTopBarColours (juce::TextButton& button)
{
    // Every top bar button gets the same four colours.
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff000000));
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff323232));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffcccccc));
}

void VelkVORNIX_GuiMain::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    g.fillAll (mainBackgroundColour);

    // Top strip; its top inset follows the width, like the frame's.
    const int stripX = gap (0.004f, w);
    // Both insets come from the width and are at least 2 pixels; the strip's width never goes
    // below zero.
    const int stripY = gap (0.0028f, w);
    g.setColour (topBarColour);
    g.fillRect (stripX, stripY, juce::jmax (0, w - 2 * stripX), rnd (0.047489f, h));

    // Outer frame with the bottom-right corner cut off.
    const auto r = (float) (rnd (0.004f, w) + gap (0.0028f, w));
    juce::Path frame;
    frame.startNewSubPath (r, r);
    frame.lineTo ((float) w - r, r);
    frame.lineTo ((float) w - r, (float) rnd (0.958f, h));
    // The right edge stops at rnd (0.958f, h) and a diagonal runs to rnd (0.973f, w) on the bottom
    // edge, which makes the cut corner.
    frame.lineTo ((float) rnd (0.973f, w), (float) h - r);
    frame.lineTo (r, (float) h - r);
    frame.closeSubPath();
    // The stroke width is the same rnd (frameFactor, w) that resized uses as t to keep the panels
    // clear of the frame; mitered joins keep the cut corner sharp.
    g.strokePath (frame, juce::PathStrokeType ((float) rnd (frameFactor, w), juce::PathStrokeType::mitered,
                                               juce::PathStrokeType::butt));

    // Logos.
    const int logoHeight = rnd (0.0264f, h);
    const int logoY = rnd (0.015f, h);
    const int logoWidth = rnd (0.065f, w);
    g.setColour (logoColour);
    // The font size is 1.4 times the box height, cut to a whole number; drawFittedText keeps each
    // logo on one line, squeezing it to as little as 0.3 of its width.
    g.setFont (juce::Font ("Gloria", (float) (int) (1.4f * (float) logoHeight), juce::Font::bold));
    g.drawFittedText ("VELK-VORNIX", rnd (0.02f, w), logoY, logoWidth, logoHeight, juce::Justification::left, 1, 0.3f);
    g.drawFittedText ("VELK-Plugins", rnd (0.916f, w), logoY, logoWidth, logoHeight, juce::Justification::right, 1, 0.3f);
}

void VelkVORNIX_GuiMain::resized()
{
    const int w = getWidth(), h = getHeight();

    // Panels.
    const int s = gap (0.003f, w);
    // s is the gap between panels and t the frame's stroke width, so x0 starts the band columns
    // past the frame.
    const int t = rnd (frameFactor, w);
    const int bw = rnd (0.23f, w);
    const int top = rnd (0.056f, h);
    // bandsBottom is top plus rnd (0.1988f, h) plus five steps of s and rnd (0.1289f, h), one step
    // for each of a column's five slots.
    const int bandsBottom = top + rnd (0.1988f, h) + 5 * (s + rnd (0.1289f, h));
    const int x0 = juce::jmin (w, s) + s + t;
    const int bandsRight = x0 + 3 * bw + 2 * s;
    const int columnRight = (int) ((float) w - 2.05f * (float) s - (float) t);
    // x3, the right column's left edge, sits one gap past the bands but never past columnRight, so
    // the column's width cannot go negative.
    const int x3 = juce::jmin (bandsRight + s, columnRight);

    // This jmin and the ones below keep each panel's height at zero or more when the window is
    // very short.
    const int bandsTop = juce::jmin (top, bandsBottom);

    for (int band = 0; band < 3; ++band)
        bandContainers[band]->setBounds (x0 + band * (bw + s), bandsTop, bw, bandsBottom - bandsTop);

    const int inOutBottom = rnd (0.373f, h);
    const int masterFxBottom = rnd (0.6455f, h);
    // The crossover starts one gap under the band columns but no lower than h - s, so its height,
    // h - s - crossoverTop, stays zero or more.
    const int crossoverTop = juce::jmin (bandsBottom + s, h - s);

    const int inOutTop = juce::jmin (top, inOutBottom);
    inOutPanel->setBounds (x3, inOutTop, columnRight - x3, inOutBottom - inOutTop);

    const int masterFxTop = juce::jmin (inOutBottom + s, masterFxBottom);
    masterFxPanel->setBounds (x3, masterFxTop, columnRight - x3, masterFxBottom - masterFxTop);

    const int crossoverX = juce::jmin (x0, bandsRight);
    crossoverPanel->setBounds (crossoverX, crossoverTop, bandsRight - crossoverX, h - s - crossoverTop);

    // The EQ fills from one gap under master effects down to one gap above the crossover's top.
    const int eqTop = juce::jmin (masterFxBottom + s, crossoverTop - s);
    eqPanel->setBounds (x3, eqTop, columnRight - x3, crossoverTop - s - eqTop);

    // Top bar.
    const int y = rnd (0.015f, h);
    const int barHeight = rnd (0.0264f, h);
    const int g = gap (0.007f, w);
    const int g2 = gap (0.005f, w);

    const int abWidth = rnd (0.045f, w);
    // Compare and copy share abWidth, with copy placed rnd (0.01f, w) to the right of compare.
    compareButton.setBounds (rnd (0.12f, w), y, abWidth, barHeight);
    copyButton.setBounds (compareButton.getRight() + rnd (0.01f, w), y, abWidth, barHeight);

    versionButton.setBounds (rnd (0.255f, w), y, rnd (0.075f, w), barHeight);
    const int menuWidth = rnd (0.07f, w);
    // The menu button sits menuWidth plus two gaps past the version button, leaving an empty space
    // a menu button wide between them.
    menuButton.setBounds (versionButton.getRight() + menuWidth + 2 * g, y, menuWidth, barHeight);

    presetButton.setBounds (menuButton.getRight() + g, y, rnd (0.235f, w), barHeight);
    // The label covers the preset button exactly, so the name appears on it while clicks pass
    // through to the button.
    presetNameLabel.setBounds (presetButton.getBounds());

    const int arrowWidth = rnd (0.021f, w);
    presetLeftButton.setBounds (presetButton.getRight() + g2, y, arrowWidth, barHeight);
    presetRightButton.setBounds (presetLeftButton.getRight() + g2, y, arrowWidth, barHeight);

    // Undo and redo widths are truncated, not rounded.
    const int undoWidth = VelkPanelLayout::trunc (0.035f, w);
    // Undo follows the right arrow after rnd (0.03f, w); redo follows undo after a gap of at least
    // 2 pixels.
    undoButton.setBounds (presetRightButton.getRight() + rnd (0.03f, w), y, undoWidth, barHeight);
    redoButton.setBounds (undoButton.getRight() + gap (0.004f, w), y, undoWidth, barHeight);
}
