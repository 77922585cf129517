#include "lookandfeel/VelkCLAF_LockButton.h"
#include "lookandfeel/VelkButtonLookParts.h"
#include "resources/VelkIconPaths.h"

using namespace VelkButtonLookParts;

void VelkCLAF_LockButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
    // No background: the panel shows around the padlock.
}

void VelkCLAF_LockButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const bool locked = button.getToggleState();

    juce::Path padlock;
    if (locked)
        padlock.loadPathFromData (VelkIcons::lockClosedIcon, sizeof (VelkIcons::lockClosedIcon));
    else
        padlock.loadPathFromData (VelkIcons::lockOpenIcon, sizeof (VelkIcons::lockOpenIcon));

    // A square at the left edge, as high as the button; the width plays no part.
    const auto side = (float) button.getHeight();
    padlock.applyTransform (padlock.getTransformToScaleToFit (0.0f, 0.0f, side, side, true, juce::Justification::centred));

    g.setColour (colourOf (button, locked ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillPath (padlock);

    // Asked of the button itself: a click only flips the toggle, so hover is all that shows.
    if (button.isMouseOver (false))
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x7f));
        g.strokePath (padlock, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}
