#include "engine/KeldorBassProcessor.h"
#include "engine/presets/CleanPresetName.h"
#include "ui/KeldorBassView.h"
#include "ui/presets/DialogInView.h"

void KeldorBassView::showSavePresetDialog()
{
    closeSaveDialog();
    saveDialog = makeDialogInView (*this, lookAndFeel, "Save preset", "Stores everything except Input and Output.");

    const auto current = processor.getUserPresetName();
    saveDialog->addTextEditor ("name", current.isNotEmpty() ? current : "My preset", "Name", false);
    saveDialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    saveDialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    if (auto* editor = saveDialog->getTextEditor ("name"))
    {
        editor->applyFontToAllText (KeldorLookAndFeel::makeMediumFont (15.0f));
        editor->selectAll();
    }

    showDialogInView (*this, *saveDialog,
                      [safeThis = juce::Component::SafePointer<KeldorBassView> (this)] (int result)
                      {
                          if (safeThis != nullptr)
                              safeThis->onSaveDialogResult (result);
                      });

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

    askBeforeReplacing (name);
}

void KeldorBassView::askBeforeReplacing (const juce::String& name)
{
    // In the view like the dialog it follows, so that it has the view's look and scale; the framework's own
    // question is a window of the desktop in its stock look. Its keys are the framework's for two buttons.
    replaceQuestion =
        makeDialogInView (*this, lookAndFeel, "Replace \"" + name + "\"?", "A preset with that name already exists.");
    replaceQuestion->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress ('r'));
    replaceQuestion->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey), juce::KeyPress ('c'));
    showDialogInView (*this, *replaceQuestion,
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
    juce::MessageManager::callAsync (
        [safeThis = juce::Component::SafePointer<KeldorBassView> (this)]
        {
            if (safeThis != nullptr)
                safeThis->replaceQuestion = nullptr;
        });

    if (result == 1)
        savePresetAndRefresh (name);
}

void KeldorBassView::savePresetAndRefresh (const juce::String& name)
{
    // A failed save changes nothing: the menu and the box keep showing what is really current.
    if (processor.saveUserPreset (name))
        rebuildPresetMenu();
}
