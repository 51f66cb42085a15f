#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A new alert window without an icon, drawn in the given look and held inside the view as a hidden child, so that
    it scales with the window. Add its fields and buttons, then show it with showDialogInView. */
std::unique_ptr<juce::AlertWindow> makeDialogInView (juce::Component& view, juce::LookAndFeel& look,
                                                     const juce::String& title, const juce::String& message);

/** Shows the dialog centred on the view and makes it modal, taking the keyboard; onResult receives the result of
    the button that closed it. The window is not deleted on dismissal: its owner deletes it. */
void showDialogInView (juce::Component& view, juce::AlertWindow& dialog, std::function<void (int)> onResult);
