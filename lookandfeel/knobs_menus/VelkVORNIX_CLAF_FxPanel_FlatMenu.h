#pragma once

#include "lookandfeel/VelkCLAF_Base.h"

// The effect menu of a slot editor: a flat field in the effect's colour with a thin dark outline
// and a small triangle, and its list as a translucent rounded panel of large text rows.
class VelkVORNIX_CLAF_FxPanel_FlatMenu : public VelkCLAF_Base
{
public:
    VelkVORNIX_CLAF_FxPanel_FlatMenu() = default;
    ~VelkVORNIX_CLAF_FxPanel_FlatMenu() override = default;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

    // Rows show no tick and no icon: the current effect looks like every other row.
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    juce::Font getPopupMenuFont() override;

    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;

    // Rows are 1.8 times the standard height (the combo box's text height).
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    // The list opens with no row highlighted until the mouse moves over one.
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelkVORNIX_CLAF_FxPanel_FlatMenu)
};
