/*
 * Shows the scheme held in lightMode and passes the user's choices on. The constructor sets fonts,
 * wiring and visibility once; what depends on the scheme sits in refresh() and applyColours(),
 * which can run again after a switch. A theme click goes out through onThemeChanged, and the owner
 * has to change lightMode before it calls refresh(), which reads the flag back into the buttons.
 * The manual is opened from here directly, without a callback.
 */
#include "ui/settings/SettingsPanel.h"

#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/OverlayCard.h"

namespace
{
constexpr int themeRadioGroup = 4201;
} // namespace

SettingsPanel::SettingsPanel (bool showAudioSettings)
{
    titleLabel.setText ("Settings", juce::dontSendNotification);
    titleLabel.setFont (KeldorLookAndFeel::makeBoldFont (20.0f));
    appearanceLabel.setText ("APPEARANCE", juce::dontSendNotification);
    appearanceLabel.setFont (KeldorLookAndFeel::makeBoldFont (11.5f));
    manualLabel.setText ("MANUAL", juce::dontSendNotification);
    manualLabel.setFont (KeldorLookAndFeel::makeBoldFont (11.5f));
    for (auto* label : { &titleLabel, &appearanceLabel, &manualLabel })
    {
        label->setBorderSize ({ 0, 0, 0, 0 });
        label->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*label);
    }

    for (auto* button : { &darkButton, &lightButton })
    {
        button->setRadioGroupId (themeRadioGroup);
        button->setClickingTogglesState (true);
        // The same coral serves both schemes, so it is set once here and not in applyColours().
        button->setColour (juce::TextButton::buttonOnColourId, Palette::coral);
    }
    darkButton.setToggleState (!lightMode, juce::dontSendNotification);
    lightButton.setToggleState (lightMode, juce::dontSendNotification);

    darkButton.onClick = [this] { onDarkClicked(); };
    lightButton.onClick = [this] { onLightClicked(); };
    openManualButton.onClick = [this] { onOpenManualClicked(); };
    audioSettingsButton.onClick = [this] { onAudioSettingsClicked(); };
    closeButton.onClick = [this] { onCloseClicked(); };

    for (auto* button : { &darkButton, &lightButton, &openManualButton, &closeButton })
        addAndMakeVisible (*button);
    // Added hidden, so the flag alone decides whether it shows; resized() skips it while it is
    // hidden.
    addChildComponent (audioSettingsButton);
    audioSettingsButton.setVisible (showAudioSettings);

    applyColours();
}

juce::Rectangle<int> SettingsPanel::getCardBounds() const
{
    return OverlayCard::centred (getWidth(), getHeight(), 400, 360);
}

void SettingsPanel::resized()
{
    const auto card = getCardBounds();
    const int x0 = card.getX(), y0 = card.getY();

    titleLabel.setBounds (x0 + 24, y0 + 22, 352, 26);
    appearanceLabel.setBounds (x0 + 24, y0 + 64, 352, 14);
    darkButton.setBounds (x0 + 24, y0 + 86, 90, 30);
    lightButton.setBounds (x0 + 122, y0 + 86, 90, 30);
    manualLabel.setBounds (x0 + 24, y0 + 202, 352, 14);
    openManualButton.setBounds (x0 + 24, y0 + 224, 130, 30);
    closeButton.setBounds (x0 + 296, y0 + 306, 80, 32);
    if (audioSettingsButton.isVisible())
        audioSettingsButton.setBounds (x0 + 24, y0 + 306, 150, 32);
}

void SettingsPanel::paint (juce::Graphics& g)
{
    const auto card = getCardBounds();
    OverlayCard::paint (g, card);

    // The rule above the MANUAL heading, in the outline colour.
    g.setColour (pick (SchemeColours::rule));
    // The heading sits at y0 + 202, which puts the rule at y0 + 192. Reading the label's own
    // position keeps the two together, but needs resized() to have run first.
    g.fillRect (card.getX() + 24, manualLabel.getY() - 10, 352, 1);
}

void SettingsPanel::refresh()
{
    resized();
    // Silent, because a notification would run the click handlers and report a theme choice that
    // nobody made.
    darkButton.setToggleState (!lightMode, juce::dontSendNotification);
    lightButton.setToggleState (lightMode, juce::dontSendNotification);
    applyColours();
    // The card and the rule get their colours in paint(), and a child's colour change repaints no
    // more than that child's area.
    repaint();
}

void SettingsPanel::applyColours()
{
    using namespace SchemeColours;
    titleLabel.setColour (juce::Label::textColourId, pick (text));
    for (auto* label : { &appearanceLabel, &manualLabel })
        label->setColour (juce::Label::textColourId, pick (greyText));

    for (auto* button : { &darkButton, &lightButton, &openManualButton, &audioSettingsButton, &closeButton })
    {
        button->setColour (juce::TextButton::textColourOffId, pick (text));
        button->setColour (juce::TextButton::textColourOnId, pick (coralTextOn));
    }
}

void SettingsPanel::onDarkClicked()
{
    // Choosing Light turns this button off, and a radio button that goes off runs its onClick too.
    // The state check lets the button that ended up on report its scheme; without it, a click on
    // Light would also report dark.
    if (darkButton.getToggleState() && onThemeChanged)
        onThemeChanged (false);
}

void SettingsPanel::onLightClicked()
{
    if (lightButton.getToggleState() && onThemeChanged)
        onThemeChanged (true);
}

void SettingsPanel::onOpenManualClicked()
{
    openManual();
}

void SettingsPanel::onAudioSettingsClicked()
{
    if (onAudioSettings)
        onAudioSettings();
}

void SettingsPanel::onCloseClicked()
{
    if (onClose)
        onClose();
}
