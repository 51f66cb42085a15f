#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The settings overlay over the whole view: a card with the theme choice, the manual and, in the standalone
    program, the audio settings. It changes nothing itself; it reports the choices through its callbacks. */
class SettingsPanel : public juce::Component
{
public:
    /** showAudioSettings: whether "Audio settings..." is shown (the standalone program only). */
    explicit SettingsPanel (bool showAudioSettings);

    /** Dims the view and draws the card. */
    void paint (juce::Graphics& g) override;
    /** Places the children on the card. */
    void resized() override;

    /** The 400 x 360 card, centred. */
    juce::Rectangle<int> getCardBounds() const;
    /** Lays out again and shows the scheme of lightMode: the theme buttons' states and the colours. */
    void refresh();
    /** Sets the text colours of the labels and buttons for the active scheme. */
    void applyColours();

    std::function<void()> onClose;
    std::function<void()> onAudioSettings;
    std::function<void (bool light)> onThemeChanged;

    juce::Label titleLabel, appearanceLabel, manualLabel;
    juce::TextButton darkButton{ "Dark" }, lightButton{ "Light" }, openManualButton{ "Open manual" },
        audioSettingsButton{ "Audio settings..." }, closeButton{ "Close" };

private:
    void onDarkClicked();
    void onLightClicked();
    void onOpenManualClicked();
    void onAudioSettingsClicked();
    void onCloseClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
