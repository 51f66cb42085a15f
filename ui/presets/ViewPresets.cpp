#include "engine/KeldorBassProcessor.h"
#include "platform/ShellOpen.h"
#include "ui/KeldorBassView.h"
#include "ui/presets/PresetMenu.h"

void KeldorBassView::rebuildPresetMenu()
{
    userPresetNames = processor.getUserPresetNames();

    presetBox.clear (juce::dontSendNotification);
    for (int i = 0; i < processor.getNumPrograms(); ++i)
        presetBox.addItem (processor.getProgramName (i), i + 1);

    if (!userPresetNames.isEmpty())
    {
        presetBox.addSeparator();
        presetBox.addSectionHeading ("MY PRESETS");
        for (int k = 0; k < userPresetNames.size(); ++k)
            presetBox.addItem (userPresetNames[k], PresetMenu::firstUserPresetId + k);
    }

    presetBox.addSeparator();
    presetBox.addItem ("Save preset...", PresetMenu::savePresetId);
    presetBox.addItem ("Show preset folder", PresetMenu::showFolderId);

    syncPresetSelection();
}

int KeldorBassView::getCurrentPresetId()
{
    return PresetMenu::currentPresetId (processor.getUserPresetName(), userPresetNames, processor.getCurrentProgram());
}

void KeldorBassView::syncPresetSelection()
{
    const auto id = getCurrentPresetId();
    if (presetBox.getSelectedId() != id)
        presetBox.setSelectedId (id, juce::dontSendNotification);
}

void KeldorBassView::onPresetChosen (int itemId)
{
    // The selection does not change when the current preset is chosen again, yet it is loaded again.
    if (itemId == presetBox.getSelectedId() && itemId > 0 && !PresetMenu::isActionId (itemId))
    {
        if (presetBox.onChange)
            presetBox.onChange();
        return;
    }

    presetBox.setSelectedId (itemId, juce::sendNotificationSync);
}

void KeldorBassView::onPresetBoxChange()
{
    const auto id = presetBox.getSelectedId();

    if (id == PresetMenu::savePresetId)
    {
        syncPresetSelection();
        showSavePresetDialog();
    }
    else if (id == PresetMenu::showFolderId)
    {
        syncPresetSelection();
        const auto folder = processor.getUserPresetFolder();
        // Without an application-data folder there is nothing to create or show.
        if (folder != juce::File())
        {
            folder.createDirectory();
            if (folder.isDirectory())
                ShellOpen::openFile (folder);
        }
    }
    else if (const auto k = PresetMenu::userIndexOf (id); k >= 0)
    {
        if (!processor.loadUserPreset (userPresetNames[k]))
            rebuildPresetMenu();
    }
    else if (const auto index = PresetMenu::factoryIndexOf (id); index >= 0)
    {
        processor.setCurrentProgram (index);
    }
}

void KeldorBassView::stepPreset (int delta)
{
    // A box the timer has not yet caught up with would otherwise hide the step when it already shows the next id.
    syncPresetSelection();
    auto from = getCurrentPresetId();

    // A listed preset that fails to load and stays listed (a file that is not a preset) is stepped over; else the
    // arrows would come back to it and stop there for good.
    for (auto attempts = processor.getNumPrograms() + userPresetNames.size(); attempts > 0; --attempts)
    {
        const auto next = PresetMenu::steppedPresetId (from, delta, processor.getNumPrograms(), userPresetNames.size());
        const auto name = userPresetNames[PresetMenu::userIndexOf (next)];
        presetBox.setSelectedId (next, juce::sendNotificationSync);

        const auto stillListed = userPresetNames.indexOf (name);
        if (getCurrentPresetId() == next || name.isEmpty() || stillListed < 0)
            return;

        from = PresetMenu::firstUserPresetId + stillListed;
    }
}

void KeldorBassView::onPrevPreset()
{
    stepPreset (-1);
}

void KeldorBassView::onNextPreset()
{
    stepPreset (+1);
}
