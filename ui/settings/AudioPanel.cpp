/*
 * Builds and places the controls of the audio-settings card. The constructor decides whether the
 * mute toggle is shown, and resized() places the children at fixed offsets from the card that
 * getCardBounds() computes. paint() draws that same rectangle, so card and children stay together
 * at whatever size the panel gets. The close button runs onClose and leaves removing the panel to
 * its owner.
 */
#include "ui/settings/AudioPanel.h"

#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/OverlayCard.h"

// The selector's flags hide the MIDI inputs and output, list channels in stereo pairs and show the
// advanced options at once.
AudioPanel::AudioPanel (juce::AudioDeviceManager& deviceManager, int maxInputChannels, int maxOutputChannels,
                        juce::Value* muteInputValue)
    : deviceSelector (deviceManager, 0, maxInputChannels, 0, maxOutputChannels, false, false, true, false)
{
    titleLabel.setText ("Audio settings", juce::dontSendNotification);
    titleLabel.setFont (KeldorLookAndFeel::makeBoldFont (20.0f));
    // Set once: the panel is opened anew for every visit.
    titleLabel.setColour (juce::Label::textColourId, pick (SchemeColours::text));
    titleLabel.setBorderSize ({ 0, 0, 0, 0 });
    addAndMakeVisible (titleLabel);

    deviceSelector.setItemHeight (24);
    addAndMakeVisible (deviceSelector);

    if (muteInputValue != nullptr)
    {
        // referTo joins the toggle to the caller's value, so a click writes straight to it and a
        // change made elsewhere shows here.
        muteInputToggle.getToggleStateValue().referTo (*muteInputValue);
        muteInputToggle.setColour (juce::ToggleButton::tickColourId, Palette::coral);
        addAndMakeVisible (muteInputToggle);
    }

    closeButton.onClick = [this] { onCloseClicked(); };
    addAndMakeVisible (closeButton);
}

juce::Rectangle<int> AudioPanel::getCardBounds() const
{
    return OverlayCard::centred (getWidth(), getHeight(), 540, 520);
}

void AudioPanel::resized()
{
    const auto card = getCardBounds();
    const int x0 = card.getX(), y0 = card.getY();

    titleLabel.setBounds (x0 + 28, y0 + 24, 484, 26);
    closeButton.setBounds (x0 + 432, y0 + 464, 80, 32);
    if (muteInputToggle.isVisible())
        muteInputToggle.setBounds (x0 + 28, y0 + 464, 388, 32);
    deviceSelector.setBounds (x0 + 28, y0 + 60, 484, 390);
}

void AudioPanel::paint (juce::Graphics& g)
{
    OverlayCard::paint (g, getCardBounds());
}

void AudioPanel::onCloseClicked()
{
    if (onClose)
        onClose();
}
