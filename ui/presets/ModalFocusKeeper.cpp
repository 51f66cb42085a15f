/*
 * Listens to the desktop's focus changes from construction to destruction and returns the keyboard
 * to the field when a blocked component receives it.
 */
#include "ui/presets/ModalFocusKeeper.h"

ModalFocusKeeper::ModalFocusKeeper (juce::Component& modalWindow, juce::Component& field)
    : window (&modalWindow)
    , target (&field)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ModalFocusKeeper::~ModalFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void ModalFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    if (window == nullptr || target == nullptr || !window->isCurrentlyModal() || !target->isShowing())
        return;

    // Taking the focus calls this again, but the field is not blocked, so it ends there.
    if (focused != nullptr && focused->isCurrentlyBlockedByAnotherModalComponent())
        target->grabKeyboardFocus();
}
