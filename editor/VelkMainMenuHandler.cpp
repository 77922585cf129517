#include "editor/VelkMainMenuHandler.h"

VelkMainMenuHandler::VelkMainMenuHandler()
{
    popupMenuLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xd0000000));
    popupMenuLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0x85ffffff));
    popupMenuLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xa01a8cff));
    popupMenuLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xddffffff));
}

VelkMainMenuHandler::~VelkMainMenuHandler()
{
    presetFiles.clear();
}
