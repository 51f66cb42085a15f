#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The preset selector of the header. Stand-in: a plain combo box until its menu and popup exist. */
class PresetBox : public juce::ComboBox
{
public:
    PresetBox() = default;
    ~PresetBox() override;

    /** Called with the id of the item the user picked in the popup. */
    std::function<void (int)> onItemChosen;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
