#include "engine/KeldorBassProcessor.h"
#include "engine/presets/CleanPresetName.h"
#include "ui/KeldorBassView.h"

void KeldorBassView::showSavePresetDialog()
{
    closeSaveDialog();
    saveDialog = std::make_unique<juce::AlertWindow> ("Save preset", "Stores everything except Input and Output.",
                                                      juce::MessageBoxIconType::NoIcon);
    // Inside the view before anything else: a look-and-feel change recreates a window that is still on the desktop,
    // which shows it and takes the keyboard from the editor's window.
    addChildComponent (*saveDialog);
    saveDialog->setLookAndFeel (&lookAndFeel);

    const auto current = processor.getUserPresetName();
    saveDialog->addTextEditor ("name", current.isNotEmpty() ? current : "My preset", "Name", false);
    saveDialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    saveDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    if (auto* editor = saveDialog->getTextEditor ("name"))
    {
        editor->applyFontToAllText (KeldorLookAndFeel::makeMediumFont (15.0f));
        editor->selectAll();
    }

    saveDialog->setVisible (true);
    saveDialog->setCentrePosition (getWidth() / 2, getHeight() / 2);
    saveDialog->enterModalState (true,
                                 juce::ModalCallbackFunction::create (
                                     [safeThis = juce::Component::SafePointer<KeldorBassView> (this)] (int result)
                                     {
                                         if (safeThis != nullptr)
                                             safeThis->onSaveDialogResult (result);
                                     }),
                                 false);

    // The window gives the keyboard to its first button; the name field takes it so that typing replaces the name.
    if (auto* editor = saveDialog->getTextEditor ("name"))
    {
        editor->grabKeyboardFocus();
        saveDialogFocus = std::make_unique<ModalFocusKeeper> (*saveDialog, *editor);
    }
}

void KeldorBassView::onSaveDialogResult (int result)
{
    if (saveDialog == nullptr)
        return;

    auto* editor = saveDialog->getTextEditor ("name");
    // The engine's cleaning, so that the name asked about, the name written and the name tested are one.
    const auto name = cleanPresetName (editor != nullptr ? editor->getText() : juce::String());

    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<KeldorBassView> (this)]
        {
            if (safeThis != nullptr)
                safeThis->closeSaveDialog();
        });

    if (result != 1 || name.isEmpty())
        return;

    if (!processor.userPresetExists (name))
    {
        savePresetAndRefresh (name);
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withTitle ("Replace \"" + name + "\"?")
                             .withMessage ("A preset with that name already exists.")
                             .withButton ("Replace")
                             .withButton ("Cancel")
                             .withAssociatedComponent (this);
    replaceQuestion = juce::AlertWindow::showScopedAsync (
        options,
        [safeThis = juce::Component::SafePointer<KeldorBassView> (this), name] (int answer)
        {
            if (safeThis != nullptr)
                safeThis->onReplaceConfirmed (answer, name);
        });
}

void KeldorBassView::closeSaveDialog()
{
    saveDialogFocus = nullptr;
    saveDialog = nullptr;
}

void KeldorBassView::onReplaceConfirmed (int result, const juce::String& name)
{
    if (result == 1)
        savePresetAndRefresh (name);
}

void KeldorBassView::savePresetAndRefresh (const juce::String& name)
{
    // A failed save changes nothing: the menu and the box keep showing what is really current.
    if (processor.saveUserPreset (name))
        rebuildPresetMenu();
}
