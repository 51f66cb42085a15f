/*
 * Checks the audio settings panel first alone, for its layout, mute toggle and painted card, and
 * then as the main view opens and closes it. While the panel is open the view's look-and-feel is
 * the process-wide default, so the last two tests follow that global through opening, reopening,
 * closing and deleting the view. Clicks and the panel's own close request arrive as posted
 * messages, so those tests pump the message loop before they look at the outcome.
 */
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/SettingsTestSupport.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

/** A look-and-feel of the test's own as the process default, and the framework's one back afterwards. */
class AudioPanelTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        juce::LookAndFeel::setDefaultLookAndFeel (&previous);
    }
    void TearDown() override
    {
        // The global must let go of `previous` while the fixture that owns it still exists; null
        // brings back JUCE's built-in default.
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        SettingsTest::TearDown();
    }

    juce::LookAndFeel* currentDefault() { return &juce::LookAndFeel::getDefaultLookAndFeel(); }

    // Tests compare its address with the current default, so an equal but different object would
    // not pass.
    juce::LookAndFeel_V4 previous;
    juce::AudioDeviceManager devices;
    juce::Value mute{ true };
    KeldorBassProcessor processor;
};
} // namespace

TEST_F (AudioPanelTest, CardLayoutWithAndWithoutTheMuteToggle)
{
    for (const bool withMute : { true, false })
    {
        SCOPED_TRACE (withMute ? "with mute" : "without mute");
        AudioPanel panel (devices, 1, 2, withMute ? &mute : nullptr);
        panel.setBounds (0, 0, 690, 596);
        // The 540 x 520 card is centred: (690 - 540) / 2 = 75 and (596 - 520) / 2 = 38. Its
        // contents keep 28 from the sides and 24 from top and bottom, so the close button ends at
        // 615 - 28 = 587 and 558 - 24 = 534.
        EXPECT_EQ (panel.getCardBounds(), Rect (75, 38, 540, 520));
        EXPECT_EQ (panel.titleLabel.getBounds(), Rect (103, 62, 484, 26));
        EXPECT_EQ (panel.closeButton.getBounds(), Rect (507, 502, 80, 32));
        // The selector then sets its own height to what its rows need.
        EXPECT_EQ (panel.deviceSelector.getBounds().withHeight (390), Rect (103, 98, 484, 390));
        EXPECT_LE (panel.deviceSelector.getHeight(), 390);
        EXPECT_EQ (panel.muteInputToggle.isVisible(), withMute);
        EXPECT_EQ (panel.muteInputToggle.getParentComponent(), withMute ? &panel : nullptr);
        EXPECT_EQ (panel.muteInputToggle.getBounds(), withMute ? Rect (103, 502, 388, 32) : Rect());
        EXPECT_EQ (panel.titleLabel.getText(), "Audio settings");
        EXPECT_EQ (panel.muteInputToggle.getButtonText(), "Mute audio input (avoids feedback through speakers)");
    }
}

TEST_F (AudioPanelTest, TheToggleShowsAndSetsTheMuteValueAtOnce)
{
    AudioPanel panel (devices, 1, 2, &mute);
    EXPECT_TRUE (panel.muteInputToggle.getToggleState());
    EXPECT_EQ (panel.muteInputToggle.findColour (juce::ToggleButton::tickColourId).getARGB(), 0xffff5a4eu);

    // triggerClick only posts the click, so the value is read after messages have run.
    panel.muteInputToggle.triggerClick();
    uitest::pumpMessages (20);
    EXPECT_FALSE ((bool) mute.getValue());

    // Nothing is pumped here: the toggle has to show the new value immediately.
    mute = true;
    EXPECT_TRUE (panel.muteInputToggle.getToggleState());
}

TEST_F (AudioPanelTest, PaintsTheSameCardAsTheSettingsCardInEachScheme)
{
    for (const bool light : { true, false })
    {
        lightMode = light;
        AudioPanel panel (devices, 1, 2, nullptr);
        panel.setBounds (0, 0, 690, 596);
        EXPECT_EQ (panel.titleLabel.findColour (juce::Label::textColourId).getARGB(),
                   light ? 0xff1a1917u : 0xfff1efe9u);

        juce::Image image (juce::Image::ARGB, 690, 596, true);
        {
            juce::Graphics g (image);
            // Calling paint directly leaves the child components out, so (300, 300), in the area
            // laid out for the device selector, shows the bare card.
            panel.paint (g);
        }
        // Outside the card only the dimming layer lands on the clear image, so its alpha can be
        // read directly: 0x59 is 0.35 of full, 0x9e is 0.62.
        EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), light ? 0x59 : 0x9e);
        EXPECT_EQ (image.getPixelAt (300, 300).getARGB(), light ? 0xfff6f4efu : 0xff17181bu);
        // The card's first column is 75 and its last row 38 + 520 - 1 = 557, so these two probes
        // hit its outline.
        EXPECT_EQ (image.getPixelAt (75, 300).getARGB(), light ? 0xffb3aea5u : 0xff26282du);
        EXPECT_EQ (image.getPixelAt (300, 557).getARGB(), light ? 0xffb3aea5u : 0xff26282du);
    }
}

TEST_F (AudioPanelTest, OpenMakesTheViewsLookAndFeelTheDefaultAndCloseRestoresTheExactPrevious)
{
    KeldorBassView v (processor);
    v.openSettingsPanel();
    v.openAudioPanel (devices, 1, 2, &mute);
    ASSERT_NE (v.audioPanel, nullptr);
    auto* panel = v.audioPanel.get();
    EXPECT_EQ (currentDefault(), &v.lookAndFeel);
    EXPECT_EQ (v.previousDefaultLookAndFeel, &previous);
    EXPECT_EQ (panel->getBounds(), v.getLocalBounds());
    EXPECT_EQ (&panel->getLookAndFeel(), &v.lookAndFeel);

    // A second open keeps the first panel and the look-and-feel it saved.
    v.openAudioPanel (devices, 1, 2, nullptr);
    EXPECT_EQ (v.audioPanel.get(), panel);
    EXPECT_EQ (v.previousDefaultLookAndFeel, &previous);

    panel->closeButton.triggerClick();
    uitest::pumpMessages (20);
    EXPECT_EQ (v.audioPanel, nullptr);
    EXPECT_EQ (currentDefault(), &previous);
    EXPECT_EQ (v.previousDefaultLookAndFeel, nullptr);

    // A second posted close (a double click) leaves the restored default alone.
    v.closeAudioPanel();
    EXPECT_EQ (currentDefault(), &previous);
}

TEST_F (AudioPanelTest, DeletingTheViewWhileOpenRestoresTheDefault)
{
    {
        KeldorBassView v (processor);
        v.openAudioPanel (devices, 1, 2, &mute);
        // The close is posted, not run, as the unchanged default below shows; the view is then
        // destroyed with that message still pending.
        v.audioPanel->onClose();
        ASSERT_EQ (currentDefault(), &v.lookAndFeel);
    }
    // Without this restore the global would be left pointing into a destroyed view.
    EXPECT_EQ (currentDefault(), &previous);
    uitest::pumpMessages (20); // the close posted before the view went does nothing
    EXPECT_EQ (currentDefault(), &previous);
}
