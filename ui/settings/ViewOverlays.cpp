#include "ui/KeldorBassView.h"
#include "ui/settings/Standalone.h"

namespace
{
using ViewMember = void (KeldorBassView::*)();

/** A callback for an overlay: calls the member while the view exists, and nothing once it is gone. */
std::function<void()> whileViewExists (KeldorBassView& view, ViewMember member)
{
    return [safe = juce::Component::SafePointer<KeldorBassView> (&view), member]
    {
        if (auto* v = safe.getComponent())
            (v->*member)();
    };
}

/** Posts the member to the message loop; it runs only if the view still exists then. */
void postToView (KeldorBassView& view, ViewMember member)
{
    juce::MessageManager::callAsync (whileViewExists (view, member));
}
} // namespace

void KeldorBassView::openSettingsPanel()
{
    if (settingsPanel != nullptr)
        return;

    settingsPanel = std::make_unique<SettingsPanel> (isRunningStandalone());
    if (&settingsPanel->getLookAndFeel() != &lookAndFeel)
        settingsPanel->setLookAndFeel (&lookAndFeel);
    settingsPanel->refresh();

    settingsPanel->onClose = whileViewExists (*this, &KeldorBassView::closeSettingsPanelAsync);
    settingsPanel->onAudioSettings = whileViewExists (*this, &KeldorBassView::showAudioPanelAsync);
    settingsPanel->onThemeChanged = [view = juce::Component::SafePointer<KeldorBassView> (this)] (bool light)
    {
        if (view != nullptr)
            view->onThemeChanged (light);
    };

    addAndMakeVisible (*settingsPanel);
    settingsPanel->setBounds (getLocalBounds());
}

void KeldorBassView::closeSettingsPanelAsync()
{
    postToView (*this, &KeldorBassView::closeSettingsPanel);
}

void KeldorBassView::closeSettingsPanel()
{
    settingsPanel = nullptr;
}

void KeldorBassView::showAudioPanelAsync()
{
    postToView (*this, &KeldorBassView::showAudioPanel);
}

void KeldorBassView::showAudioPanel()
{
    const auto audio = getStandaloneAudio();
    if (!audio.has_value())
        return;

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
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();

    audioPanel = std::make_unique<AudioPanel> (deviceManager, maxInputChannels, maxOutputChannels, muteInputValue);
    if (&audioPanel->getLookAndFeel() != &lookAndFeel)
        audioPanel->setLookAndFeel (&lookAndFeel);

    audioPanel->onClose = whileViewExists (*this, &KeldorBassView::closeAudioPanelAsync);

    addAndMakeVisible (*audioPanel);
    audioPanel->setBounds (getLocalBounds());
}

void KeldorBassView::closeAudioPanelAsync()
{
    postToView (*this, &KeldorBassView::closeAudioPanel);
}

void KeldorBassView::closeAudioPanel()
{
    // A second posted close (a double click) must not replace the restored default with null.
    if (audioPanel == nullptr)
        return;

    audioPanel = nullptr;
    juce::LookAndFeel::setDefaultLookAndFeel (previousDefaultLookAndFeel);
    previousDefaultLookAndFeel = nullptr;
    juce::Typeface::clearTypefaceCache();
}
