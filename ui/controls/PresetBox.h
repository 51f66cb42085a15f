#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset selector of the header: a combo box whose popup reports the picked item instead of selecting it. */
class PresetBox : public juce::ComboBox
{
public:
    PresetBox() = default;
    ~PresetBox() override;

    /** Opens a ticked copy of the menu 6 logical pixels below the box, at least as wide as the box. */
    void showPopup() override;

    /** The popup's answer (0 when it was dismissed): closes it and passes a picked id to onItemChosen. */
    void onPopupResult (int result);

    /** The menu as the popup shows it: the selected item ticked, every other one unticked. */
    juce::PopupMenu makePopupMenu();
    /** Where and how the popup opens. */
    juce::PopupMenu::Options makePopupOptions();

    /** Called with the id of the item the user picked in the popup. */
    std::function<void (int)> onItemChosen;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
