#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The standalone program's audio-settings overlay: the framework's device selector and the input-mute toggle,
    both working on the wrapper's own device manager and mute setting at once. */
class AudioPanel : public juce::Component
{
public:
    /** With muteInputValue null there is no mute toggle; otherwise the toggle shows and sets that value. */
    AudioPanel (juce::AudioDeviceManager& deviceManager, int maxInputChannels, int maxOutputChannels,
                juce::Value* muteInputValue);

    /** Dims the view and draws the card. */
    void paint (juce::Graphics& g) override;
    /** Places the children on the card. */
    void resized() override;

    /** The 540 x 520 card, centred. */
    juce::Rectangle<int> getCardBounds() const;

    std::function<void()> onClose;

    juce::Label titleLabel;
    juce::AudioDeviceSelectorComponent deviceSelector;
    juce::ToggleButton muteInputToggle{ "Mute audio input (avoids feedback through speakers)" };
    juce::TextButton closeButton{ "Close" };

private:
    void onCloseClicked();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPanel)
};
