#include "editor/VelkVORNIX_BandMainAndFxPanel.h"
#include "editor/VelkPanelLayout.h"
#include "core/VelkSlotOrder.h"
#include <algorithm>

using VelkPanelLayout::rnd;

namespace
{
    const char* const orderLabelIds[] = { "lowband", "midband", "highband" };
    const char* const bandPanelIds[] = { "Low Band", "Mid Band", "High Band" };
    const char* const slotPrefixes[] = { "lowband_slot", "midband_slot", "highband_slot" };

    constexpr int numSlots = VelkSlotOrder::numSlots;
    constexpr int defaultOrderCode = VelkSlotOrder::defaultCode;
}

VelkVORNIX_BandMainAndFxPanel::VelkVORNIX_BandMainAndFxPanel (juce::AudioProcessorValueTreeState& state,
                                                              juce::Button::Listener* buttonListener,
                                                              juce::Label::Listener* listener, int bandIndex,
                                                              juce::Value& busyValue)
    : band (juce::jlimit (0, 2, bandIndex)), orderListener (listener)
{
    orderLabel.setText (juce::String (defaultOrderCode), juce::dontSendNotification);
    if (orderListener != nullptr)
        orderLabel.addListener (orderListener);
    orderLabel.setComponentID (orderLabelIds[band]);

    bandPanel = std::make_unique<VelkVORNIX_BandPanel_Main> (state, buttonListener, band);
    bandPanel->setComponentID (bandPanelIds[band]);
    addAndMakeVisible (*bandPanel);

    for (int i = 0; i < numSlots; ++i)
    {
        auto panel = std::make_unique<VelkVORNIX_EffectPanelMain> (state, band, i);
        panel->busyValue.referTo (busyValue);

        for (auto* b : panel->buttons)
            if (b->getComponentID() == "Up" + juce::String (i) || b->getComponentID() == "Down" + juce::String (i))
                b->addListener (this);

        panel->setOpaque (true);
        panel->completeSetUp();
        panel->setComponentID (slotPrefixes[band] + juce::String (i + 1));
        addAndMakeVisible (*panel);
        slotPanels[(size_t) i] = std::move (panel);
    }

    setOpaque (true);
}

// Slot panels 5 down to 1, then the band panel, as the members go in reverse.
VelkVORNIX_BandMainAndFxPanel::~VelkVORNIX_BandMainAndFxPanel() = default;

void VelkVORNIX_BandMainAndFxPanel::paint (juce::Graphics& g)
{
    // Shows only in the gaps between the band panel and the slots.
    g.fillAll (mainBackgroundColour);
}

void VelkVORNIX_BandMainAndFxPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    bandPanel->setBounds (0, 0, W, H - juce::jmin (H, rnd (0.79f, H)));

    layoutSlots();
    applySlotBounds();
}

void VelkVORNIX_BandMainAndFxPanel::buttonClicked (juce::Button* button)
{
    const auto id = button->getComponentID();

    for (int i = 0; i < numSlots; ++i)
    {
        if (id == "Up" + juce::String (i))
            moveSlot (i, true);
        else if (id == "Down" + juce::String (i))
            moveSlot (i, false);
    }

    layoutSlots();
    applySlotBounds();
}

void VelkVORNIX_BandMainAndFxPanel::moveSlot (int slotIndex, bool up)
{
    if (! juce::isPositiveAndBelow (slotIndex, numSlots))
        return;

    restoreOrderIfBroken();

    const int q = (int) std::distance (slotOrder.begin(), std::find (slotOrder.begin(), slotOrder.end(), slotIndex));
    const int t = up ? (q == 0 ? numSlots - 1 : q - 1)
                     : (q == numSlots - 1 ? 0 : q + 1);

    slotOrder[(size_t) q] = slotOrder[(size_t) t];
    slotOrder[(size_t) t] = slotIndex;

    // Every move is reported, also one whose code equals the label's text (the core or the
    // engine may hold another order by then), so the listener is called here rather than
    // through the label, which reports changed text only.
    orderLabel.setText (juce::String (codeForOrder (slotOrder)), juce::dontSendNotification);

    if (orderListener != nullptr)
        orderListener->labelTextChanged (&orderLabel);
}

void VelkVORNIX_BandMainAndFxPanel::layoutSlots()
{
    const int W = getWidth(), H = getHeight();
    const int gap = juce::jmax (2, rnd (0.012f, W));
    const int topGap = juce::jmax (2, rnd (0.0136f, W));
    const int slotHeight = rnd (0.1524f, H);
    const int step = slotHeight + gap;
    const int y0 = topGap + H - juce::jmin (H, rnd (0.79f, H) + 1);

    for (int p = 0; p < numSlots - 1; ++p)
        slotBounds[(size_t) p] = { 0, y0 + p * step, W, slotHeight };

    // The last slot takes the rest, and never starts below the bottom edge.
    const int y4 = juce::jmin (y0 + (numSlots - 1) * step, H);
    slotBounds[numSlots - 1] = { 0, y4, W, H - y4 };
}

void VelkVORNIX_BandMainAndFxPanel::applySlotBounds()
{
    restoreOrderIfBroken();

    for (size_t p = 0; p < (size_t) numSlots; ++p)
        if (auto& panel = slotPanels[(size_t) slotOrder[p]])
            panel->setBounds (slotBounds[p]);
}

bool VelkVORNIX_BandMainAndFxPanel::setSlotOrderCode (int code)
{
    std::array<int, numSlots> order {};
    const bool valid = VelkSlotOrder::decode (code, order);

    slotOrder = valid ? order : std::array<int, numSlots> { { 0, 1, 2, 3, 4 } };
    layoutSlots();
    applySlotBounds();
    return valid;
}

int VelkVORNIX_BandMainAndFxPanel::getSlotOrderCode() const
{
    return codeForOrder (slotOrder);
}

int VelkVORNIX_BandMainAndFxPanel::codeForOrder (const std::array<int, 5>& order)
{
    int code = 0;
    int seen = 0;

    for (int slot : order)
    {
        if (slot < 0 || slot >= numSlots || (seen & (1 << slot)) != 0)
            return 0;

        seen |= 1 << slot;
        code = code * 10 + slot + 1;
    }

    return code;
}

bool VelkVORNIX_BandMainAndFxPanel::isValidSlotOrderCode (int code)
{
    return VelkSlotOrder::isValid (code);
}

void VelkVORNIX_BandMainAndFxPanel::restoreOrderIfBroken()
{
    // slotOrder is public: an order written into it that is not each slot once would address a
    // slot that does not exist, or lose one.
    if (codeForOrder (slotOrder) == 0)
        slotOrder = { { 0, 1, 2, 3, 4 } };
}

void VelkVORNIX_BandMainAndFxPanel::resetSlotToDefaults (const juce::String& key, const juce::String& value)
{
    for (int i = 0; i < numSlots; ++i)
    {
        if (key == "slot" + juce::String (i + 1))
        {
            // Chosen by the slot's own number, wherever it stands in the order.
            if (auto& panel = slotPanels[(size_t) i]; panel != nullptr && value != "0")
                panel->applyEffectDefaults (panel->effectType);
            return;
        }
    }
}
