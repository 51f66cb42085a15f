/*
 * Opens and closes the view's two full-size overlays, the settings panel and the audio device
 * panel; the pointer to a panel is null while it is closed. The panels' callbacks reach the view
 * through SafePointers, and a close or a switch is posted to the message loop, so a panel isn't
 * destroyed inside its own callback. While the audio panel is open, the application-wide default
 * look-and-feel is the view's own, and closing puts the earlier one back.
 */
#include "ui/KeldorBassView.h"
#include "ui/Standalone.h"

void KeldorBassView::openSettingsPanel()
{
    if (settingsPanel != nullptr)
        return;

    settingsPanel = std::make_unique<SettingsPanel> (isRunningStandalone());
    if (&settingsPanel->getLookAndFeel() != &lookAndFeel)
        settingsPanel->setLookAndFeel (&lookAndFeel);
    settingsPanel->refresh();

    const juce::Component::SafePointer<KeldorBassView> view (this);
    settingsPanel->onClose = [view]
    {
        if (view != nullptr)
            view->closeSettingsPanelAsync();
    };
    settingsPanel->onAudioSettings = [view]
    {
        if (view != nullptr)
            view->showAudioPanelAsync();
    };
    settingsPanel->onThemeChanged = [view] (bool light)
    {
        if (view != nullptr)
            view->onThemeChanged (light);
    };

    addAndMakeVisible (*settingsPanel);
    settingsPanel->setBounds (getLocalBounds());
}

void KeldorBassView::closeSettingsPanelAsync()
{
    juce::MessageManager::callAsync (
        [view = juce::Component::SafePointer<KeldorBassView> (this)]
        {
            if (view != nullptr)
                view->closeSettingsPanel();
        });
}

void KeldorBassView::closeSettingsPanel()
{
    // Deleting the panel also removes it from the view. When two closes were posted, the second
    // finds null and changes nothing.
    settingsPanel = nullptr;
}

void KeldorBassView::showAudioPanelAsync()
{
    juce::MessageManager::callAsync (
        [view = juce::Component::SafePointer<KeldorBassView> (this)]
        {
            if (view != nullptr)
                view->showAudioPanel();
        });
}

void KeldorBassView::showAudioPanel()
{
    const auto audio = getStandaloneAudio();
    if (!audio.has_value())
        return;

    // Done after the check above, so without standalone audio the settings stay open instead of
    // vanishing with nothing in their place.
    settingsPanel = nullptr;
    openAudioPanel (audio->deviceManager, audio->maxInputChannels, audio->maxOutputChannels, audio->muteInputValue);
}

void KeldorBassView::openAudioPanel (juce::AudioDeviceManager& deviceManager, int maxInputChannels,
                                     int maxOutputChannels, juce::Value* muteInputValue)
{
    if (audioPanel != nullptr)
        return;

    // The device selector's own widgets are the framework's: they draw with the default look-and-feel.
    previousDefaultLookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();
    // Set before the panel is built, so that its widgets find the new default from the start.
    // Typefaces cached under the old default are dropped with it, and closeAudioPanel does the
    // same on the way back.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();

    audioPanel = std::make_unique<AudioPanel> (deviceManager, maxInputChannels, maxOutputChannels, muteInputValue);
    if (&audioPanel->getLookAndFeel() != &lookAndFeel)
        audioPanel->setLookAndFeel (&lookAndFeel);

    audioPanel->onClose = [view = juce::Component::SafePointer<KeldorBassView> (this)]
    {
        if (view != nullptr)
            view->closeAudioPanelAsync();
    };

    addAndMakeVisible (*audioPanel);
    audioPanel->setBounds (getLocalBounds());
}

void KeldorBassView::closeAudioPanelAsync()
{
    juce::MessageManager::callAsync (
        [view = juce::Component::SafePointer<KeldorBassView> (this)]
        {
            if (view != nullptr)
                view->closeAudioPanel();
        });
}

void KeldorBassView::closeAudioPanel()
{
    // A second posted close (a double click) must not replace the restored default with null.
    if (audioPanel == nullptr)
        return;

    // The panel goes first, so its widgets never see the default change under them.
    audioPanel = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel (previousDefaultLookAndFeel);
    previousDefaultLookAndFeel = nullptr;
    juce::Typeface::clearTypefaceCache();
}
