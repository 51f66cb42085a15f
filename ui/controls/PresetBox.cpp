/*
 * Replaces the combo box's popup handling: showPopup opens a menu built from the box's items, and
 * the answer arrives later in onPopupResult, which hands the id to onItemChosen and leaves the
 * selection as it is.
 */
#include "ui/controls/PresetBox.h"

#include <cmath>

PresetBox::~PresetBox()
{
    onItemChosen = nullptr;
}

juce::PopupMenu PresetBox::makePopupMenu()
{
    // A copy, so the ticks and the look-and-feel set below don't alter the box's own menu.
    auto menu = *getRootMenu();
    const auto selectedId = getSelectedId();

    for (juce::PopupMenu::MenuItemIterator iterator (menu, true); iterator.next();)
    {
        auto& item = iterator.getItem();
        // Id 0 stands for no selection as well as for entries without an id, so it must not count
        // as a match.
        item.isTicked = item.itemID != 0 && item.itemID == selectedId;
    }

    menu.setLookAndFeel (&getLookAndFeel());
    return menu;
}

juce::PopupMenu::Options PresetBox::makePopupOptions()
{
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);
    auto area = localAreaToGlobal (getLocalBounds());
    // The area is in screen units, so the gap is scaled as well: 9 at a scale of 1.5.
    area.setHeight (area.getHeight() + juce::jmax (0, juce::roundToInt (6.0f * scale)));

    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withTargetScreenArea (area)
        // Measured on the screen, where the box may straddle a pixel more than its width times the scale.
        .withMinimumWidth (juce::jmax (getWidth(), (int) std::ceil ((float) area.getWidth() / scale)))
        .withMaximumNumColumns (1)
        .withStandardItemHeight (getHeight())
        .withItemThatMustBeVisible (getSelectedId());
}

void PresetBox::showPopup()
{
    makePopupMenu().showMenuAsync (makePopupOptions(),
                                   [safeThis = juce::Component::SafePointer<PresetBox> (this)] (int result)
                                   {
                                       if (safeThis != nullptr)
                                           safeThis->onPopupResult (result);
                                   });
}

void PresetBox::onPopupResult (int result)
{
    // For every result, so that the next click opens the menu again.
    hidePopup();

    if (result != 0 && onItemChosen)
        onItemChosen (result);
}
