#include "engine/KeldorBassProcessor.h"
#include "tests/ui/UiTestHelpers.h"
#include "tests/window/JackDummyServer.h"
#include "tests/window/WindowTests.h"
#include "ui/KeldorBassEditor.h"
#include "ui/settings/Settings.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

// Needs the two module headers above.
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

namespace
{
/** The standalone program's main window with its wrapper, playing through the test's JACK server. */
std::unique_ptr<juce::StandaloneFilterWindow> openStandaloneWindow (juce::PropertySet& wrapperSettings)
{
    auto window =
        std::make_unique<juce::StandaloneFilterWindow> ("Dravok", juce::Colours::black, &wrapperSettings, false);
    window->setVisible (true);
    uitest::pumpUntil ([&] { return window->getPeer() != nullptr && window->isShowing(); }, 2000);
    window->pluginHolder->deviceManager.setCurrentAudioDeviceType ("JACK", true);
    uitest::pumpMessages (50);
    return window;
}

KeldorBassView& viewOf (juce::StandaloneFilterWindow& window)
{
    auto* editor = dynamic_cast<KeldorBassEditor*> (window.getAudioProcessor()->getActiveEditor());
    jassert (editor != nullptr);
    return editor->view;
}

/** Settings, then "Audio settings...": the audio panel once the posted open has run. */
AudioPanel* openAudioPanel (KeldorBassView& v)
{
    v.settingsButton.triggerClick();
    if (!uitest::pumpUntil ([&] { return v.settingsPanel != nullptr; }, 1000))
        return nullptr;
    EXPECT_TRUE (v.settingsPanel->audioSettingsButton.isShowing());
    v.settingsPanel->audioSettingsButton.triggerClick();
    uitest::pumpUntil ([&] { return v.audioPanel != nullptr; }, 1000);
    return v.audioPanel.get();
}

/** Every item text of every combo box below a component. */
juce::StringArray comboBoxItems (juce::Component& root)
{
    juce::StringArray items;
    for (auto* child : root.getChildren())
    {
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            for (int i = 0; i < box->getNumItems(); ++i)
                items.add (box->getItemText (i));
        items.addArray (comboBoxItems (*child));
    }
    return items;
}
} // namespace

TEST (StandaloneSettings, AudioPanelWorksOnTheWrappersDeviceAndMute)
{
    REQUIRE_TEST_DISPLAY();
    JackDummyServer jack;
    ASSERT_TRUE (jack.waitUntilReady (10000)) << "jackd with the dummy back end did not start";
    auto* defaultBefore = &juce::LookAndFeel::getDefaultLookAndFeel();
    juce::PropertySet wrapperSettings;
    auto window = openStandaloneWindow (wrapperSettings);
    auto& holder = *window->pluginHolder;
    ASSERT_NE (holder.deviceManager.getCurrentAudioDevice(), nullptr);
    EXPECT_EQ (holder.deviceManager.getCurrentAudioDevice()->getName(), "system");

    auto& v = viewOf (*window);
    auto* panel = openAudioPanel (v);
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (v.settingsPanel, nullptr) << "the card gave way to the audio panel";
    EXPECT_TRUE (panel->isShowing());
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &v.lookAndFeel);

    // The selector offers the server's device on the JACK type.
    const auto items = comboBoxItems (panel->deviceSelector);
    EXPECT_TRUE (items.contains ("JACK")) << items.joinIntoString (", ");
    EXPECT_TRUE (items.contains ("system")) << items.joinIntoString (", ");

    // The wrapper starts muted; the toggle shows it and flips the wrapper's own flag at once.
    ASSERT_TRUE (panel->muteInputToggle.isShowing());
    EXPECT_TRUE (panel->muteInputToggle.getToggleState());
    EXPECT_TRUE (holder.muteInput.load());
    panel->muteInputToggle.triggerClick();
    uitest::pumpMessages (20);
    EXPECT_FALSE ((bool) holder.getMuteInputValue().getValue());
    EXPECT_FALSE (holder.muteInput.load());

    panel->closeButton.triggerClick();
    EXPECT_TRUE (uitest::pumpUntil ([&] { return v.audioPanel == nullptr; }, 1000));
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), defaultBefore);
    EXPECT_EQ (v.previousDefaultLookAndFeel, nullptr);
    EXPECT_FALSE (holder.muteInput.load()) << "nothing is undone on Close";

    // The window closed with the panel open deletes the view: the default comes back as well.
    ASSERT_NE (openAudioPanel (viewOf (*window)), nullptr);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &viewOf (*window).lookAndFeel);
    window = nullptr;
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), defaultBefore);
    uitest::pumpMessages (50);

    // The wrapper kept the mute setting in its own settings.
    ASSERT_TRUE (wrapperSettings.containsKey ("shouldMuteInput"));
    EXPECT_FALSE (wrapperSettings.getBoolValue ("shouldMuteInput", true));
}

TEST (StandaloneSettings, ThemeSwitchRepaintsTheViewAndEveryChild)
{
    REQUIRE_TEST_DISPLAY();
    struct PaintCounter : juce::Component
    {
        void paint (juce::Graphics&) override { ++paints; }
        int paints = 0;
    };

    KeldorBassProcessor processor;
    juce::DocumentWindow window ("Dravok test", juce::Colours::black, 0, true);
    auto* editor = new KeldorBassEditor (processor);
    window.setUsingNativeTitleBar (true);
    window.setContentOwned (editor, true);
    window.setVisible (true);
    ASSERT_TRUE (uitest::pumpUntil ([&] { return editor->isShowing(); }, 2000));

    // A child above the open card counts the paints that reach the window.
    auto& view = editor->view;
    view.settingsButton.triggerClick();
    ASSERT_TRUE (uitest::pumpUntil ([&] { return view.settingsPanel != nullptr; }, 1000));
    PaintCounter corner;
    view.addAndMakeVisible (corner);
    corner.setBounds (0, 590, 4, 4);
    uitest::pumpMessages (100);
    const int before = corner.paints;

    view.settingsPanel->lightButton.triggerClick();
    EXPECT_TRUE (uitest::pumpUntil ([&] { return corner.paints > before; }, 1000));
    EXPECT_TRUE (lightMode);
    EXPECT_TRUE (view.settingsPanel->lightButton.getToggleState());
    lightMode = false;
}
