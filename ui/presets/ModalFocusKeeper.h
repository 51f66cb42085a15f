#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** While it lives and its window is modal, keeps the keyboard in one field of that window. The window system may
    hand the keyboard back to a component behind the window (a popup menu closing on Linux restores the focus its
    click took away), where every key would be lost; the field then takes it again. */
class ModalFocusKeeper : private juce::FocusChangeListener
{
public:
    ModalFocusKeeper (juce::Component& modalWindow, juce::Component& field);
    ~ModalFocusKeeper() override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component::SafePointer<juce::Component> window, target;

    JUCE_DECLARE_NON_COPYABLE (ModalFocusKeeper)
};
