#include "ui/presets/DialogInView.h"

std::unique_ptr<juce::AlertWindow> makeDialogInView (juce::Component& view, juce::LookAndFeel& look,
                                                     const juce::String& title, const juce::String& message)
{
    auto dialog = std::make_unique<juce::AlertWindow> (title, message, juce::MessageBoxIconType::NoIcon);
    // Inside the view before anything else: a look-and-feel change recreates a window that is still on the desktop,
    // which shows it and takes the keyboard from the editor's window.
    view.addChildComponent (*dialog);
    // Before its fields and buttons are added, which take their fonts and sizes from it.
    dialog->setLookAndFeel (&look);
    return dialog;
}

void showDialogInView (juce::Component& view, juce::AlertWindow& dialog, std::function<void (int)> onResult)
{
    dialog.setVisible (true);
    dialog.setCentrePosition (view.getWidth() / 2, view.getHeight() / 2);
    dialog.enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), false);
}
