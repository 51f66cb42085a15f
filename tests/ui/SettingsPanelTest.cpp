/*
 * Covers the settings card by itself and inside the view that owns it. Alone, a SettingsPanel is
 * checked for layout, colours and the callbacks its buttons send. In a KeldorBassView those
 * callbacks are wired up: a theme click changes the global lightMode and recolours view and card,
 * while closing is posted and takes effect once messages are pumped. A panel or view takes its
 * colours from lightMode when it is built, so the tests that compare schemes set the flag first.
 */
#include "engine/KeldorBassProcessor.h"
#include "platform/ShellOpen.h"
#include "tests/ui/SettingsTestSupport.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

namespace
{
using Rect = juce::Rectangle<int>;

// The base class is set up before the processor and torn down after it, so its test environment
// surrounds the processor's whole life.
class SettingsCard : public SettingsTest
{
protected:
    KeldorBassProcessor processor;
};

// The click is posted by triggerClick(), so the button's handler runs while messages are pumped,
// not before.
void click (juce::Button& button)
{
    button.triggerClick();
    uitest::pumpMessages (20);
}

// Gives the colour the component ends up with, whether set on it or found through its look and
// feel.
juce::uint32 textColour (juce::Component& c, int id)
{
    return c.findColour (id).getARGB();
}
} // namespace

// The card is centred: (690 - 400) / 2 = 145 and (596 - 360) / 2 = 118. Its content keeps 24 from
// the sides, running from 169 to 521, where the close button ends. The audio button belongs to the
// standalone form; in the plug-in it is hidden and has empty bounds, and the other children do not
// move.
TEST_F (SettingsCard, ChildrenAtTheirPlacesOnTheCard)
{
    for (const bool standalone : { true, false })
    {
        SCOPED_TRACE (standalone ? "standalone" : "plug-in");
        SettingsPanel panel (standalone);
        panel.setBounds (0, 0, 690, 596);
        EXPECT_EQ (panel.getCardBounds(), Rect (145, 118, 400, 360));

        struct Case
        {
            juce::Component* child;
            Rect bounds;
        };
        const Case cases[] = {
            { &panel.titleLabel, { 169, 140, 352, 26 } },  { &panel.appearanceLabel, { 169, 182, 352, 14 } },
            { &panel.darkButton, { 169, 204, 90, 30 } },   { &panel.lightButton, { 267, 204, 90, 30 } },
            { &panel.manualLabel, { 169, 320, 352, 14 } }, { &panel.openManualButton, { 169, 342, 130, 30 } },
            { &panel.closeButton, { 441, 424, 80, 32 } },
        };
        for (const auto& c : cases)
        {
            EXPECT_EQ (c.child->getBounds(), c.bounds) << c.child->getName();
            EXPECT_TRUE (c.child->isVisible());
        }
        EXPECT_EQ (panel.audioSettingsButton.isVisible(), standalone);
        EXPECT_EQ (panel.audioSettingsButton.getBounds(), standalone ? Rect (169, 424, 150, 32) : Rect());

        EXPECT_EQ (panel.titleLabel.getText(), "Settings");
        EXPECT_EQ (panel.appearanceLabel.getText(), "APPEARANCE");
        EXPECT_EQ (panel.manualLabel.getText(), "MANUAL");
        EXPECT_EQ (panel.titleLabel.getFont().getHeight(), 20.0f);
        EXPECT_EQ (panel.manualLabel.getFont().getHeight(), 11.5f);
        EXPECT_EQ (panel.audioSettingsButton.getButtonText(), "Audio settings...");
        // The shared group id is what makes the two buttons switch each other off.
        EXPECT_EQ (panel.darkButton.getRadioGroupId(), 4201);
        EXPECT_EQ (panel.lightButton.getRadioGroupId(), 4201);
        EXPECT_EQ (textColour (panel.lightButton, juce::TextButton::buttonOnColourId), 0xffff5a4eu);
    }

    // An odd size: the card's corner is rounded towards zero.
    SettingsPanel panel (false);
    // (401 - 400) / 2 leaves half a pixel, which has to become 0 and not 1.
    panel.setBounds (0, 0, 401, 361);
    EXPECT_EQ (panel.getCardBounds(), Rect (0, 0, 400, 360));
}

// Calls paint() on the panel alone, so no child covers the sampled pixels. The points sit on
// borders worked out from the card's bounds: column 145 is its first, and row 477 its last, since
// 118 + 360 - 1 = 477.
TEST_F (SettingsCard, PaintsTheDimmedViewAndTheCardInEachScheme)
{
    struct Scheme
    {
        bool light;
        juce::uint8 backdropAlpha;
        juce::uint32 card, outline, title, heading, textOn;
    };
    const Scheme schemes[] = {
        { true, 0x59, 0xfff6f4ef, 0xffb3aea5, 0xff1a1917, 0xff4f4b45, 0xffcc483e },
        { false, 0x9e, 0xff17181b, 0xff26282d, 0xfff1efe9, 0xff8a8d95, 0xffffffff },
    };
    for (const auto& s : schemes)
    {
        SCOPED_TRACE (s.light ? "light" : "dark");
        // Has to come before the panel, which picks its colours and the lit button from the flag.
        lightMode = s.light;
        SettingsPanel panel (true);
        panel.setBounds (0, 0, 690, 596);

        // Starts fully transparent, so the alpha read at (10, 10) is that of the backdrop alone.
        juce::Image image (juce::Image::ARGB, 690, 596, true);
        {
            // The inner scope ends the drawing before pixels are read.
            juce::Graphics g (image);
            panel.paint (g);
        }
        const auto at = [&] (int x, int y) { return image.getPixelAt (x, y); };
        EXPECT_EQ (at (10, 10).getAlpha(), s.backdropAlpha);
        EXPECT_EQ (at (10, 10).getBrightness(), 0.0f);
        EXPECT_EQ (at (300, 250).getARGB(), s.card);
        EXPECT_EQ (at (145, 300).getARGB(), s.outline) << "left edge";
        EXPECT_EQ (at (300, 477).getARGB(), s.outline) << "bottom edge";
        // Rows 309 and 311 have the card's colour, so the rule is one pixel high. It begins at
        // column 169, level with the labels, as 168 is still plain card.
        EXPECT_EQ (at (300, 310).getARGB(), s.outline) << "the rule above MANUAL";
        EXPECT_EQ (at (300, 309).getARGB(), s.card);
        EXPECT_EQ (at (300, 311).getARGB(), s.card);
        EXPECT_EQ (at (168, 310).getARGB(), s.card) << "the rule starts at the text's edge";
        // Row 482 lies just below the card, which ends before 478. The shadow adds to the backdrop
        // there, so the alpha is higher.
        EXPECT_GT (at (300, 482).getAlpha(), s.backdropAlpha) << "the shadow below the card";

        EXPECT_EQ (textColour (panel.titleLabel, juce::Label::textColourId), s.title);
        EXPECT_EQ (textColour (panel.manualLabel, juce::Label::textColourId), s.heading);
        EXPECT_EQ (textColour (panel.appearanceLabel, juce::Label::textColourId), s.heading);
        for (auto* b : { &panel.darkButton, &panel.lightButton, &panel.openManualButton, &panel.audioSettingsButton,
                         &panel.closeButton })
        {
            EXPECT_EQ (textColour (*b, juce::TextButton::textColourOffId), s.title) << b->getButtonText();
            EXPECT_EQ (textColour (*b, juce::TextButton::textColourOnId), s.textOn) << b->getButtonText();
        }
        EXPECT_EQ (panel.lightButton.getToggleState(), s.light);
        EXPECT_EQ (panel.darkButton.getToggleState(), !s.light);
    }
}

// The list grows by one entry per click, so the button that goes off because its partner was
// pressed must not send a call of its own.
TEST_F (SettingsCard, TheRadioPairSendsOneThemeCallPerClick)
{
    SettingsPanel panel (false);
    std::vector<bool> calls;
    panel.onThemeChanged = [&] (bool light) { calls.push_back (light); };

    click (panel.lightButton);
    EXPECT_EQ (calls, std::vector<bool> ({ true }));
    EXPECT_FALSE (panel.darkButton.getToggleState());

    // The button already on still reports its choice; the view decides that nothing changes.
    click (panel.lightButton);
    EXPECT_TRUE (panel.lightButton.getToggleState());
    EXPECT_EQ (calls, std::vector<bool> ({ true, true }));

    click (panel.darkButton);
    EXPECT_EQ (calls, std::vector<bool> ({ true, true, false }));

    // Without callbacks the buttons do nothing at all.
    SettingsPanel bare (true);
    click (bare.lightButton);
    click (bare.audioSettingsButton);
    click (bare.closeButton);
    EXPECT_TRUE (bare.lightButton.getToggleState());
}

TEST_F (SettingsCard, OpensOnceAndClosesThroughAPostedCall)
{
    KeldorBassView v (processor);
    click (v.settingsButton);
    auto* panel = v.settingsPanel.get();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &v);
    EXPECT_EQ (panel->getBounds(), v.getLocalBounds());
    EXPECT_EQ (&panel->getLookAndFeel(), &v.lookAndFeel);
    EXPECT_FALSE (panel->audioSettingsButton.isVisible()) << "not the standalone program";

    // Replacing the open card would lose its state and leave the pointer held here dangling.
    v.openSettingsPanel();
    EXPECT_EQ (v.settingsPanel.get(), panel) << "a second open changes nothing";

    // The click's own handler returns with the card still there; the posted call deletes it.
    panel->onClose();
    EXPECT_EQ (v.settingsPanel.get(), panel);
    EXPECT_TRUE (uitest::pumpUntil ([&] { return v.settingsPanel == nullptr; }, 1000));
    // The pointer is dangling by now; it serves as an address to search for and is not
    // dereferenced.
    EXPECT_EQ (v.getIndexOfChildComponent (panel), -1);
}

TEST_F (SettingsCard, APostedCloseAfterTheViewIsGoneDoesNothing)
{
    // The second view is built where the first one was, so a posted call that outlived the first would reach it.
    struct Storage
    {
        alignas (KeldorBassView) std::byte bytes[sizeof (KeldorBassView)];
    };
    const auto storage = std::make_unique<Storage>();
    auto* const defaultLookAndFeel = &juce::LookAndFeel::getDefaultLookAndFeel();

    auto* first = new (storage->bytes) KeldorBassView (processor);
    first->openSettingsPanel();
    // No messages are pumped before the view is destroyed, so whatever these two calls post is
    // still waiting when the second view takes its place.
    first->settingsPanel->onClose();
    first->settingsPanel->onAudioSettings();
    // The storage holds plain bytes and frees no view, so a view built in it by placement new has
    // to be destroyed by hand.
    first->~KeldorBassView();

    auto* second = new (storage->bytes) KeldorBassView (processor);
    // The second view needs an open card too: a late close that went by the address would delete
    // this one, and the check below would find it missing.
    second->openSettingsPanel();
    uitest::pumpMessages (50);
    EXPECT_NE (second->settingsPanel, nullptr);
    // Compared with the pointer taken before either view existed.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), defaultLookAndFeel);
    second->~KeldorBassView();
}

TEST_F (SettingsCard, TheCardFollowsAThemeChangeAndOpensTheManual)
{
    KeldorBassView v (processor);
    v.openSettingsPanel();
    auto& panel = *v.settingsPanel;

    // The click goes the whole way through the view: flag, card and the preset box behind it all
    // change. The colours expected here are those of the light scheme.
    click (panel.lightButton);
    EXPECT_TRUE (lightMode);
    EXPECT_TRUE (panel.lightButton.getToggleState());
    EXPECT_EQ (textColour (panel.titleLabel, juce::Label::textColourId), 0xff1a1917u);
    EXPECT_EQ (textColour (v.presetBox, juce::ComboBox::textColourId), 0xff1a1917u);

    // A theme change from elsewhere also refreshes the open card.
    lightMode = false;
    // Setting the flag alone repaints nothing; applyTheme() carries it to the view and the open
    // card.
    v.applyTheme();
    EXPECT_TRUE (panel.darkButton.getToggleState());
    EXPECT_FALSE (panel.lightButton.getToggleState());
    EXPECT_EQ (textColour (panel.titleLabel, juce::Label::textColourId), 0xfff1efe9u);

    juce::StringArray opened;
    // Records the target instead of opening it. File and web page share one list, so the check
    // below also rules out that both were opened.
    const ShellOpen::ScopedHandlers handlers (
        [&] (const juce::File& file)
        {
            opened.add (file.getFullPathName());
            return true;
        },
        [&] (const juce::URL& address)
        {
            opened.add (address.toString (false));
            return true;
        });
    click (panel.openManualButton);
    EXPECT_EQ (opened, juce::StringArray ("https://quenmire.com/manual"));
}

// A request for the audio panel has to end without side effects: the card stays open and no
// earlier default look and feel is stored for later restoring.
TEST_F (SettingsCard, InThePlugInTheAudioPanelNeverOpens)
{
    KeldorBassView v (processor);
    v.openSettingsPanel();
    auto* panel = v.settingsPanel.get();
    v.showAudioPanel();
    EXPECT_EQ (v.audioPanel, nullptr);
    EXPECT_EQ (v.settingsPanel.get(), panel) << "the card stays";
    EXPECT_EQ (v.previousDefaultLookAndFeel, nullptr);
}

// The faceplate's diagonal shade is laid over the children; the open card must not show it through.
TEST_F (SettingsCard, TheCardStaysClearOfTheFaceplatesShade)
{
    // Averages over the whole area, whose right and bottom edges are exclusive, so single pixels
    // weigh little.
    const auto meanBrightness = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        double sum = 0.0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                sum += image.getPixelAt (x, y).getBrightness();
        return sum / (double) (area.getWidth() * area.getHeight());
    };

    for (const bool light : { true, false })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        // Set before the view is built, so that view and card start in the scheme under test.
        lightMode = light;
        KeldorBassView v (processor);
        v.openSettingsPanel();
        const auto image = uitest::render (v);

        // Empty card (145, 118, 400, 360) above the faceplate's top at 160, and over its darker right part.
        const auto above = meanBrightness (image, { 460, 122, 60, 30 });
        // This area spans rows 365 to 409 and columns 460 to 519, which keeps it right of the
        // manual button and above the close button at 424. It is bare card like the first area, so
        // a shade showing through would make the two averages differ.
        const auto overShade = meanBrightness (image, { 460, 365, 60, 45 });
        EXPECT_NEAR (overShade, above, 0.01);
    }
}
