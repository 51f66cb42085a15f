/*
 * Tests icon buttons by painting them into off-screen images and reading pixels back, and tests
 * the logo link by handing it mouse events directly. The button tests share a fixture whose parent
 * component carries the look and feel; a button has to be added to that parent, or be given the
 * look and feel itself, before it is painted. Icon shapes are checked on the paths alone, without
 * a component. Link openings end in a recording handler, so the test reads a list of addresses.
 */
#include "ui/controls/IconButton.h"
#include "platform/ShellOpen.h"
#include "tests/ui/DrawingTestHelpers.h"
#include "ui/controls/SiteLink.h"
#include "ui/look/KeldorLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;

struct IconFixture : public ::testing::Test
{
    IconFixture()
    {
        // JUCE looks up the parent chain for a look and feel, so buttons added to parent paint
        // with laf without being given it.
        parent.setLookAndFeel (&laf);
        parent.setBounds (0, 0, 200, 100);
    }
    ~IconFixture() override { parent.setLookAndFeel (nullptr); }

    // Calls paintButton directly, so the mouse state is whatever the caller passes and no window
    // is needed. The image starts transparent: alpha above 0 means the button painted there.
    juce::Image paint (IconButton& button, bool highlighted = false)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        button.paintButton (g, highlighted, false);
        return image;
    }

    /** The bounds of what differs from the face inside the button's outline. */
    static juce::Rectangle<int> markBounds (const juce::Image& image, Colour face)
    {
        // Trims 2 pixels per side so that the outline is not counted as ink. The clipped image has
        // its own origin at 0, 0, so the position is added back: in a 34 x 28 button, ink found at
        // (7, 4) is reported at (9, 6).
        const auto inside = image.getBounds().reduced (2);
        return drawtest::inkBounds (image.getClippedImage (inside), face, 30) + inside.getPosition();
    }

    // Declared before parent and so destroyed after it.
    KeldorLookAndFeel laf;
    juce::Component parent;
};

TEST (IconButton, IconPathsHaveTheirShapes)
{
    struct Case
    {
        const char* name;
        int kind;
        juce::Point<float> at;
        bool onPath;
    };
    const Case cases[] = {
        { "fork: prong tops", 0, { 4.5f, 0.5f }, true },
        { "fork: prong tops", 0, { 11.5f, 0.5f }, true },
        { "fork: the bend runs through the bottom", 0, { 5.53f, 9.47f }, true },
        { "fork: not over the top", 0, { 8.0f, 3.5f }, false },
        { "fork: handle end", 0, { 8.0f, 15.5f }, true },
        { "power: the ring, scaled 0.8 about the centre", 3, { 12.58f, 10.74f }, true },
        { "power: open at the top", 3, { 10.42f, 4.22f }, false },
        { "power: open at the top", 3, { 5.58f, 4.22f }, false },
        { "power: stem top", 3, { 8.0f, 2.24f }, true },
        { "gear: a tooth's tip", 2, { 6.55f, 0.85f }, true },
        { "gear: a tooth's tip", 2, { 9.45f, 0.85f }, true },
        { "gear: between two teeth", 2, { 10.07f, 3.01f }, true },
        { "gear: hub", 2, { 8.0f, 5.7f }, true },
        { "cabinet: left side", 1, { 1.5f, 8.0f }, true },
        { "cabinet: speaker", 1, { 8.0f, 12.4f }, true },
        { "cabinet: nothing in the speaker's middle", 1, { 8.0f, 8.0f }, false },
    };
    for (const auto& c : cases)
    {
        const auto path = IconButton::iconPath (c.kind, 0.0f, 0.0f);
        juce::Point<float> nearest;
        // Measures the distance to the path's line, not to its filled area, so a point enclosed by
        // a shape can still be off the path. Expected hits must lie within 0.1 and misses beyond
        // 1.0; a distance in between fails either way.
        path.getNearestPoint (c.at, nearest, {}, 0.01f);
        const float distance = nearest.getDistanceFrom (c.at);
        if (c.onPath)
            EXPECT_LT (distance, 0.1f) << c.name;
        else
            EXPECT_GT (distance, 1.0f) << c.name;
    }
    EXPECT_TRUE (IconButton::iconPath (7, 3.0f, 4.0f) == IconButton::iconPath (1, 3.0f, 4.0f)) << "unknown: cabinet";
}

TEST_F (IconFixture, IconAndCaptionAreCentredTogether)
{
    // Pixels near this colour count as background when the ink is measured, so it has to match the
    // face the button paints.
    const Colour face (0xff1c1d21);
    IconButton tuner ("Tuner", 0, false);
    parent.addAndMakeVisible (tuner);
    tuner.setBounds (0, 0, 120, 28);
    tuner.caption = "TUNER";
    const auto withCaption = markBounds (paint (tuner), face);
    EXPECT_NEAR (withCaption.toFloat().getCentreX(), 60.0f, 1.5f);
    EXPECT_GT (withCaption.getWidth(), 16 + 7 + 20); // icon, gap and a caption of some 25

    IconButton settings ("Settings", 2, false);
    parent.addAndMakeVisible (settings);
    settings.setBounds (0, 0, 34, 28);
    const auto gear = markBounds (paint (settings), face);
    EXPECT_NEAR (gear.toFloat().getCentreX(), 17.0f, 1.0f);
    EXPECT_NEAR (gear.toFloat().getCentreY(), 14.0f, 1.0f);
    EXPECT_NEAR (gear.getWidth(), 16, 2); // the teeth reach 7.3 from the centre, plus the stroke
}

TEST_F (IconFixture, IconColoursByThemeStateAndBareness)
{
    struct Case
    {
        const char* name;
        bool light, on, bare, highlighted;
        juce::uint32 onColour, expected;
    };
    // The light "on" row is 0.8 of each channel: 212, 130, 10 become 169, 104, 8. Under the mouse
    // the distance to white is divided by 1.3: green 90 becomes 255 - 165 / 1.3 = 128. Both bare
    // "off" rows start from the same grey, 5d6068, in either theme.
    const Case cases[] = {
        { "dark, off", false, false, false, false, 0xffffb547, 0xfff1efe9 },
        { "light, off", true, false, false, false, 0xffd4820a, 0xff1a1917 },
        { "dark, on", false, true, false, false, 0xffffb547, 0xffffffff },
        { "light, on: the on colour at 80 %", true, true, false, false, 0xffd4820a, 0xffa96808 },
        { "bare, on", false, true, true, false, 0xffff5a4e, 0xffff5a4e },
        { "bare, off", true, false, true, false, 0xffff5a4e, 0xff5d6068 },
        { "bare, on, under the mouse", false, true, true, true, 0xffff5a4e, 0xffff8076 },
        { "bare, off, under the mouse", false, false, true, true, 0xffff5a4e, 0xff82848a },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        drawtest::ScopedTheme theme (c.light);
        // The cabinet in a 32 x 32 button: its left side is stroked over x 8.7 .. 10.3, so pixel 9 is covered.
        IconButton button ("Cab", 1, c.bare);
        parent.addAndMakeVisible (button);
        button.setBounds (0, 0, 32, 32);
        button.setColour (juce::TextButton::buttonOnColourId, Colour (c.onColour));
        button.setToggleState (c.on, juce::dontSendNotification);

        const auto image = paint (button, c.highlighted);
        EXPECT_TRUE (drawtest::close (image.getPixelAt (9, 16), Colour (c.expected), 2))
            << image.getPixelAt (9, 16).toString();
        // The 16-unit icon starts at 8, so this pixel is the empty middle of the speaker and shows
        // the face alone, without ink.
        EXPECT_EQ (image.getPixelAt (16, 16).getAlpha() > 0, !c.bare) << "a face unless bare";
    }
}

TEST_F (IconFixture, BareIconIsPrintedThroughTheFaceplateTexture)
{
    IconButton grindSwitch ("Grind on/off", 3, true);
    parent.addAndMakeVisible (grindSwitch);
    grindSwitch.setBounds (0, 0, 20, 20);
    grindSwitch.setColour (juce::TextButton::buttonOnColourId, Colour (0xffff5a4e));
    grindSwitch.setToggleState (true, juce::dontSendNotification);

    juce::Image layer (juce::Image::ARGB, 10, 10, true);
    // One flat colour, so the result does not depend on which part of the layer lands on the icon.
    layer.clear (layer.getBounds(), Colour (0xff0000ff));
    // The look and feel holds a plain pointer, so layer has to stay alive for every paint below.
    laf.printLayer = &layer;
    laf.printOwner = &parent;
    laf.printArea = parent.getLocalBounds().toFloat();

    // The power symbol's stem runs down the middle, x 9.2 .. 10.8 and y 4.2 .. 9.7 after the 0.8 scale; the
    // texture (blue) covers the ink there.
    const auto stem = paint (grindSwitch).getPixelAt (10, 7);
    EXPECT_GT (stem.getAlpha(), 150);
    EXPECT_GT (stem.getBlue(), 200) << stem.toString();
    // The ink itself has red at 255, so low red shows that the texture replaced it and did not
    // merely tint it.
    EXPECT_LT (stem.getRed(), 80) << stem.toString();

    IconButton loose ("Grind on/off", 3, true); // outside the print owner: plain aged ink
    // Without a parent there is nothing to inherit from. It uses the same laf, print layer still
    // set, so only its place outside printOwner differs.
    loose.setLookAndFeel (&laf);
    loose.setBounds (0, 0, 20, 20);
    loose.setToggleState (true, juce::dontSendNotification);
    loose.setColour (juce::TextButton::buttonOnColourId, Colour (0xffff5a4e));
    // coral yellowed: green 90 -> 86, blue 78 -> 70
    const auto plain = paint (loose).getPixelAt (10, 7);
    // Alpha is forced to full because only the colour channels are compared.
    EXPECT_TRUE (drawtest::close (plain.withAlpha ((juce::uint8) 255), Colour (0xffff5646), 3)) << plain.toString();
    loose.setLookAndFeel (nullptr);
}

TEST (SiteLink, AReleaseOverTheLogoOpensTheMakersSite)
{
    juce::StringArray opened;
    // Returning true reports the address as opened. The handlers capture opened by reference, so
    // it is declared before them and outlives them.
    const ShellOpen::ScopedHandlers handlers ([] (const juce::File&) { return false; },
                                              [&] (const juce::URL& address)
                                              {
                                                  opened.add (address.toString (false));
                                                  return true;
                                              });
    SiteLink link;
    link.setBounds (325, 341, 40, 44);
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Positions are relative to the link, so its place at 325, 341 plays no part. The last
    // argument marks the event as a drag when x is above 30.
    const auto release = [&] (float x, float y)
    {
        return juce::MouseEvent (source, { x, y }, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &link, &link,
                                 juce::Time::getCurrentTime(), { 20.0f, 20.0f }, juce::Time::getCurrentTime(), 1,
                                 x > 30);
    };

    link.mouseDown (release (20.0f, 20.0f));
    EXPECT_TRUE (opened.isEmpty()) << "the press opens nothing";
    // The right and bottom limits are exclusive: in a 40 x 44 link, x 40 and y 44 are already
    // outside.
    for (const auto& outside :
         { juce::Point<float> (40.0f, 20.0f), { 20.0f, 44.0f }, { -1.0f, 5.0f }, { 5.0f, -0.5f } })
        link.mouseUp (release (outside.x, outside.y));
    EXPECT_TRUE (opened.isEmpty()) << "a drag released off the logo opens nothing";

    // The last pixel inside, flagged as a drag: where the release falls decides, not whether the
    // mouse moved.
    link.mouseUp (release (39.0f, 43.0f));
    // Joining the list also checks the count, since a second opening would add another address to
    // the string.
    EXPECT_EQ (opened.joinIntoString (" "), "https://quenmire.com/");
}
} // namespace
