/*
 * Checks the look-and-feel's control drawing in two stages: first the plain arithmetic in
 * ControlGeometry, then the pixels painted from it. The geometry tests compare rectangles and
 * lengths with tables worked out by hand. The fixture tests mostly call one draw method of the
 * look-and-feel directly on a blank image and read single pixels, ink bounds or alpha back, so
 * they need no window. The theme is the global lightMode, which has to be set before a draw
 * because the expected colours depend on it. The last test goes the whole way instead, rendering
 * the preset box of a real view.
 */
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/DrawingTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/look/ControlGeometry.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/SettingsPanel.h"

#include <gtest/gtest.h>

namespace
{
using juce::Colour;

// The expected rectangles follow from a column 30 wide at the right with a 28 x 15 track centred
// in it: 96 - 30 + 1 = 67 across and (22 - 15) / 2 = 3.5 down. The thumb keeps 2.5 from the
// track's end, so it starts at 67 + 2.5 = 69.5 when off and at 67 + 28 - 2.5 - 10 = 82.5 when on.
// The text stops 6 before the column, at 60.
TEST (ControlGeometry, ToggleSwitchSitsInTheRightHandColumn)
{
    struct Case
    {
        float w, h;
        bool on;
        juce::Rectangle<float> track, thumb, text;
    };
    const Case cases[] = {
        { 96, 22, false, { 67, 3.5f, 28, 15 }, { 69.5f, 6, 10, 10 }, { 0, 0, 60, 22 } },
        { 96, 22, true, { 67, 3.5f, 28, 15 }, { 82.5f, 6, 10, 10 }, { 0, 0, 60, 22 } },
        // Narrower than the column: centred in the whole width, no room for text.
        { 20, 15, true, { -4, 0, 28, 15 }, { 11.5f, 2.5f, 10, 10 }, { 0, 0, 0, 15 } },
    };
    for (const auto& c : cases)
    {
        const auto parts = ControlGeometry::toggleSwitch (c.w, c.h, c.on);
        EXPECT_EQ (parts.track, c.track) << c.w;
        EXPECT_EQ (parts.thumb, c.thumb) << c.w;
        EXPECT_EQ (parts.text, c.text) << c.w;
    }
}

// The offsets differ by side: 24 right of the pointer or 12 left of it, and 6 above or below. At
// (700, 100) a tip 120 wide goes left, to 700 - 12 - 120 = 568, and down, to 106. The 700 wide tip
// would start at 700 - 12 - 700 = -12 and is moved to 0; its pointer at y 300, exactly half the
// height, still opens downwards.
TEST (ControlGeometry, TooltipOpensAwayFromTheNearerEdgesAndStaysInside)
{
    const juce::Rectangle<int> area (0, 0, 800, 600);
    struct Case
    {
        const char* name;
        juce::Point<int> pointer;
        juce::Rectangle<int> expected;
    };
    const Case cases[] = {
        { "top left: right of and below the pointer", { 100, 100 }, { 124, 106, 120, 40 } },
        { "top right: to the left", { 700, 100 }, { 568, 106, 120, 40 } },
        { "bottom left: above", { 100, 500 }, { 124, 454, 120, 40 } },
        { "bottom right: left and above", { 700, 500 }, { 568, 454, 120, 40 } },
        { "at the right edge, top: kept inside", { 790, 2 }, { 658, 8, 120, 40 } },
        { "near the left edge, bottom: pushed up to fit", { 5, 598 }, { 29, 552, 120, 40 } },
        { "in the very corner", { 0, 0 }, { 24, 6, 120, 40 } },
        { "wider than the room left of the pointer: kept inside", { 700, 300 }, { 0, 306, 700, 40 } },
    };
    for (const auto& c : cases)
    {
        // The size is an input taken from the expected rectangle, so the comparison really tests
        // the position alone.
        const auto w = c.expected.getWidth(), h = c.expected.getHeight();
        const auto r = ControlGeometry::tooltipBounds (c.pointer, area, w, h);
        EXPECT_EQ (r, c.expected) << c.name;
        EXPECT_TRUE (area.contains (r)) << c.name;
    }
}

// Space is handed out from the left margin of 8: the tick takes up to 16, a gap of 6 follows, then
// the arrow takes up to 12 and the text gets what is left minus 6. At width 36 this leaves 36 - 30
// = 6 for the arrow, and at width 20 it leaves 12 for the tick. No column may get a negative
// width, down to an item of width 0.
TEST (ControlGeometry, NarrowPopupItemLosesTextThenArrowThenTick)
{
    struct Case
    {
        int width;
        bool subMenu;
        int tick, arrow, text;
    };
    const Case cases[] = {
        { 200, true, 16, 12, 152 }, // 8 + 16 + 6, then 12 at the right, the rest minus 6
        { 200, false, 16, 0, 164 }, { 48, true, 16, 12, 0 }, { 44, true, 16, 12, 0 }, { 36, true, 16, 6, 0 },
        { 30, true, 16, 0, 0 },     { 20, true, 12, 0, 0 },  { 8, true, 0, 0, 0 },    { 0, true, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        const auto columns = ControlGeometry::popupColumns ({ 10, 5, c.width, 24 }, c.subMenu);
        EXPECT_EQ (columns.tick.getWidth(), c.tick) << c.width;
        EXPECT_EQ (columns.arrow.getWidth(), c.arrow) << c.width;
        EXPECT_EQ (columns.text.getWidth(), c.text) << c.width;
        EXPECT_EQ (columns.text.getY(), 5);
        EXPECT_EQ (columns.text.getHeight(), 24);
    }
    // The item starts at x 10 rather than 0, which shows that the columns are placed relative to
    // the item: the tick at 10 + 8, the text at 10 + 30, and the arrow flush with the right edge
    // at 210.
    const auto wide = ControlGeometry::popupColumns ({ 10, 5, 200, 24 }, true);
    EXPECT_EQ (wide.tick.getX(), 18);
    EXPECT_EQ (wide.text.getX(), 40);
    EXPECT_EQ (wide.arrow.getRight(), 210);
}

// The root spreads quiet levels over more of the bar: 0.0625 is 0.5 to the fourth power, so it
// fills half of 200. Levels above 1 stop at the full length, and a negative level gives 0 rather
// than the root of a negative number.
TEST (ControlGeometry, LevelBarIsTheFourthRootOfTheLevel)
{
    struct Case
    {
        float level, length;
    };
    const Case cases[] = { { 0.0f, 0.0f }, { 0.0625f, 100.0f }, { 1.0f, 200.0f }, { 4.0f, 200.0f }, { -1.0f, 0.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (ControlGeometry::levelBarLength (200.0f, c.level), c.length, 1e-3f) << c.level;
}

//==============================================================================
// A parent with the look-and-feel for plain JUCE controls built in a test.
struct ControlFixture : public ::testing::Test
{
    ControlFixture()
    {
        parent.setLookAndFeel (&laf);
        parent.setBounds (0, 0, 400, 200);
    }
    // The parent lets go of the look-and-feel before either is destroyed, as JUCE requires of a
    // look-and-feel that components still refer to. Controls made in a test body are gone by then,
    // because locals die before the fixture.
    ~ControlFixture() override { parent.setLookAndFeel (nullptr); }

    // Runs a draw call on an image of the given size, with the control's own origin at (0, 0).
    // With the default transparent background the alpha read back is what the draw call itself
    // laid down; an opaque background suits checks that measure brightness instead.
    juce::Image paintWith (int w, int h, const std::function<void (juce::Graphics&)>& draw,
                           Colour background = Colour (0x00000000))
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        g.fillAll (background);
        draw (g);
        return image;
    }

    // Declared before parent, so it is constructed first and destroyed last.
    KeldorLookAndFeel laf;
    juce::Component parent;
};

TEST_F (ControlFixture, ModifiedPresetBoxSlantsItsTextAndAddsAStar)
{
    juce::ComboBox box;
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 160, 80);
    box.addItem ("I", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setColour (juce::ComboBox::textColourId, Colour (0xffffffff));
    // The combo box keeps its text in a child label that it creates itself, so the label has to be
    // found among the children. Drawing that label is what shows the slant and the star.
    juce::Label* label = nullptr;
    for (auto* child : box.getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (child))
            label = l;
    ASSERT_NE (label, nullptr);
    // The box is 160 wide and leaves 24 free at each side, hence 160 - 48 = 112 for the label. The
    // images below use this same 112 x 80 size.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (24, 0, 112, 80));
    EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 14.5f);
    EXPECT_TRUE (label->getFont().isBold());
    // A tall font makes the slant and the star's offsets measurable in whole pixels.
    label->setFont (KeldorLookAndFeel::makeBoldFont (48.0f));

    const Colour black (0xff000000);
    const auto draw = [&]
    {
        return paintWith (
            112, 80, [&] (juce::Graphics& g) { laf.drawLabel (g, *label); }, black);
    };
    // The left edge of the ink in a row, to a fraction of a pixel: the white text covers each pixel in part.
    const auto leftEdge = [] (const juce::Image& image, int y)
    {
        // Each column adds the share of it that is still black, up to the first column that is
        // practically white. Ten black columns and then one covered to a quarter give 10 + 0.75 =
        // 10.75. This resolves the lean more finely than whole columns would.
        float edge = 0.0f;
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const float covered = image.getPixelAt (x, y).getBrightness();
            if (covered > 0.95f)
                break;
            edge += 1.0f - covered;
        }
        return edge;
    };

    const auto plain = draw();
    const auto plainBounds = drawtest::inkBounds (plain, black, 24);
    ASSERT_FALSE (plainBounds.isEmpty());
    // The bottom is exclusive, so bottom - 4 lies three rows above the last inked row, just as top
    // + 3 lies three rows below the first.
    const int top = plainBounds.getY(), bottom = plainBounds.getBottom();
    const int upper = top + 3, lower = bottom - 4; // clear of the glyph's anti-aliased ends
    EXPECT_NEAR (leftEdge (plain, upper), leftEdge (plain, lower), 0.1) << "upright";

    // The marker travels as a property of the box, not of the label; the same label is drawn again
    // and must come out differently.
    box.getProperties().set ("modified", true);
    const auto modified = draw();
    const auto modifiedBounds = drawtest::inkBounds (modified, black, 24);
    // The I leans right by a fifth of its height.
    EXPECT_NEAR (leftEdge (modified, upper) - leftEdge (modified, lower), 0.2 * (lower - upper), 0.3);
    // The star stands 1.5 right of the I and 1.0 higher: ink columns, an empty one or two, the star's columns.
    const auto inkColumn = [&] (int x)
    {
        for (int y = 0; y < modified.getHeight(); ++y)
            if (!drawtest::close (modified.getPixelAt (x, y), black, 24))
                return true;
        return false;
    };
    // Walks the columns from the left through the I, then through the empty gap, leaving x at the
    // star's first column. The two clipped images below depend on this split at gapStart and x.
    int x = modifiedBounds.getX();
    while (inkColumn (x))
        ++x;
    const int gapStart = x;
    while (x < modifiedBounds.getRight() && !inkColumn (x))
        ++x;
    EXPECT_GE (x - gapStart, 1) << "a gap between the I and the star";
    EXPECT_LE (x - gapStart, 2) << "a gap between the I and the star";
    const auto glyph =
        drawtest::inkBounds (modified.getClippedImage ({ 0, 0, gapStart, modified.getHeight() }), black, 24);
    // Bounds measured in a clipped image count from the clip's own left edge, so x is added back
    // to compare the star with the glyph.
    const auto star =
        drawtest::inkBounds (modified.getClippedImage ({ x, 0, modified.getWidth() - x, modified.getHeight() }), black,
                             24) +
        juce::Point<int> (x, 0);
    EXPECT_NEAR (glyph.getY() - star.getY(), 1, 1) << "the star's top";
    // A bold "*" at 0.72 x the font's height.
    juce::GlyphArrangement asterisk;
    // The expected size comes from the outline of the font's own asterisk, so the check holds
    // whatever shape the typeface gives it.
    asterisk.addLineOfText (KeldorLookAndFeel::makeBoldFont (48.0f * 0.72f), "*", 0.0f, 0.0f);
    juce::Path starPath;
    asterisk.createPath (starPath);
    const auto starSize = starPath.getBounds();
    EXPECT_NEAR (star.getWidth(), starSize.getWidth(), 1.5);
    EXPECT_NEAR (star.getHeight(), starSize.getHeight(), 1.5);
    // Centred as a whole, baseline unchanged.
    EXPECT_NEAR (modifiedBounds.getCentreX(), 56, 1);
    EXPECT_NEAR (modifiedBounds.getBottom(), plainBounds.getBottom(), 1);

    // While the text is being edited the label draws as any other.
    box.setEditableText (true);
    label->showEditor();
    ASSERT_TRUE (label->isBeingEdited());
    // Both pictures are taken with the editor open, and just the property changes between them.
    // Equal pixels therefore mean that the marker has no effect during editing.
    const auto editedModified = draw();
    box.getProperties().set ("modified", false);
    EXPECT_TRUE (drawtest::samePixels (editedModified, draw()));
    label->hideEditor (true);
}

// Background and outline are set to a strong red that the text does not use, so even one red pixel
// gives away a face that should have been left out.
TEST_F (ControlFixture, InkLabelPrintsWithoutFaceAndAtHalfAlphaWhenDisabled)
{
    juce::Label label ("caption", "HHHH");
    parent.addAndMakeVisible (label);
    label.setBounds (0, 0, 100, 30);
    label.setFont (KeldorLookAndFeel::makeBoldFont (20.0f));
    label.setColour (juce::Label::textColourId, Colour (0xffffffff));
    label.setColour (juce::Label::backgroundColourId, Colour (0xffff0000));
    label.setColour (juce::Label::outlineColourId, Colour (0xffff0000));
    label.getProperties().set ("ink", true);

    // Returns the highest alpha in the picture, which is the alpha of the text where a stroke
    // covers a whole pixel. The check for red sits inside, so it runs for the enabled and for the
    // disabled label.
    const auto brightest = [&]
    {
        const auto image = paintWith (100, 30, [&] (juce::Graphics& g) { laf.drawLabel (g, label); });
        int most = 0, red = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                most = juce::jmax (most, (int) p.getAlpha());
                red += p.getRed() > 200 && p.getGreen() < 50 ? 1 : 0;
            }
        EXPECT_EQ (red, 0) << "no background, no outline";
        return most;
    };
    EXPECT_EQ (brightest(), 255);
    label.setEnabled (false);
    // Half of 255 is 127.5; the margin of 2 takes up the rounding.
    EXPECT_NEAR (brightest(), 128, 2);

    // Without "ink", or while being edited, the label draws its face.
    const auto face = [&] { return paintWith (100, 30, [&] (juce::Graphics& g) { laf.drawLabel (g, label); }); };
    // Enabled again first, so that the face is expected at full alpha and compares equal to the
    // opaque red.
    label.setEnabled (true);
    label.setEditable (true);
    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    EXPECT_EQ (face().getPixelAt (2, 15), Colour (0xffff0000));
    label.hideEditor (true);
    label.getProperties().remove ("ink");
    EXPECT_EQ (face().getPixelAt (2, 15), Colour (0xffff0000));
}

// The face depends on where the button sits. Inside the view or a settings panel it follows the
// theme; anywhere else it keeps the dark face, even in the light theme.
TEST_F (ControlFixture, TextButtonFaces)
{
    drawtest::ScopedTheme theme (true);
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    SettingsPanel panel (false);
    // A plain component between the panel and a button: the look-and-feel must find the panel
    // further up than the direct parent.
    juce::Component inner;
    panel.addAndMakeVisible (inner);
    panel.setLookAndFeel (&laf);

    juce::TextButton outside ("OK"), inPanel ("Close"), nested ("Done");
    parent.addAndMakeVisible (outside);
    panel.addAndMakeVisible (inPanel);
    inner.addAndMakeVisible (nested);
    juce::TextButton& inView = view.bypassButton;

    const Colour amber (0xffd4820a);
    // The same size and "on" colour for all four, so that one set of sample points and one amber
    // serve the whole table.
    for (auto* b : { &outside, &inPanel, &nested, &inView })
    {
        b->setBounds (0, 0, 60, 28);
        b->setColour (juce::TextButton::buttonOnColourId, amber);
    }

    struct Case
    {
        const char* name;
        juce::TextButton* button;
        bool light, on, highlighted;
        juce::uint32 fill, outline;
    };
    // A button that is on shows the amber as its outline and a thin wash of it as its fill: alpha
    // 0x29, about 0.16, on a light surface and 0x38, about 0.22, on a dark one. The outside button
    // therefore gets 0x38 in the light theme too. The last row shows that the mouse does not
    // change the outline of a button that is on.
    const Case cases[] = {
        { "outside, light theme: dark face", &outside, true, false, false, 0xff1c1d21, 0xff303237 },
        { "outside, highlighted", &outside, true, false, true, 0xff1c1d21, 0xff4a4c53 },
        { "in the view, light", &inView, true, false, false, 0xfffbfaf7, 0xff9e988e },
        { "in the view, light, highlighted", &inView, true, false, true, 0xfffbfaf7, 0xff6c665d },
        { "in the view, dark", &inView, false, false, false, 0xff1c1d21, 0xff303237 },
        { "in a settings panel, light", &inPanel, true, false, false, 0xfffbfaf7, 0xff9e988e },
        { "nested in a settings panel, light", &nested, true, false, false, 0xfffbfaf7, 0xff9e988e },
        { "in the view, on, light", &inView, true, true, false, 0x29d4820a, 0xffd4820a },
        { "outside, on, light", &outside, true, true, false, 0x38d4820a, 0xffd4820a },
        { "in the view, on, dark", &inView, false, true, true, 0x38d4820a, 0xffd4820a },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        lightMode = c.light;
        c.button->setToggleState (c.on, juce::dontSendNotification);
        const auto draw = [&] (bool down)
        {
            return paintWith (
                60, 28, [&] (juce::Graphics& g) { laf.drawButtonBackground (g, *c.button, {}, c.highlighted, down); });
        };
        // Just the background is drawn, without the caption, so the centre pixel shows the pure
        // fill. Row 0 is the outline.
        const auto image = draw (false);
        EXPECT_TRUE (drawtest::close (image.getPixelAt (30, 14), Colour (c.fill), 4))
            << image.getPixelAt (30, 14).toString();
        EXPECT_TRUE (drawtest::close (image.getPixelAt (30, 0), Colour (c.outline), 2))
            << image.getPixelAt (30, 0).toString();
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";

        // Pressed: black at 0.2 over the whole face.
        const auto pressed = draw (true).getPixelAt (30, 14);
        // The overlay's alpha 0x33 is 51 of 255, or 0.2, so a light face with red 251 drops to
        // about 201. For the translucent "on" fills the overlay raises the alpha as well, which
        // overlaidWith accounts for.
        const auto darkened = Colour (c.fill).overlaidWith (Colour (0x33000000));
        EXPECT_TRUE (drawtest::close (pressed, darkened, 4)) << pressed.toString() << " not " << darkened.toString();
    }
    // The panel is a local outside the fixture's parent, so it has to be detached here and not by
    // the fixture's destructor.
    panel.setLookAndFeel (nullptr);
}

// The standalone wrapper's "Settings..." button on its muted-input bar uses this look-and-feel while the audio
// panel is open: its text must read on whichever face it gets.
TEST_F (ControlFixture, TextButtonTextContrastsWithItsFace)
{
    drawtest::ScopedTheme theme (true);
    SettingsPanel panel (false);
    panel.setLookAndFeel (&laf);
    juce::TextButton outside ("Settings..."), inPanel ("Settings...");
    parent.addAndMakeVisible (outside);
    panel.addAndMakeVisible (inPanel);

    struct Case
    {
        const char* name;
        juce::TextButton* button;
        bool light;
    };
    const Case cases[] = {
        { "outside the view, light theme", &outside, true },
        { "outside the view, dark theme", &outside, false },
        { "in a settings panel, light theme", &inPanel, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The theme has to be set before applyColourScheme, so that the colours are applied for
        // this case's theme and not for the previous one's.
        lightMode = c.light;
        laf.applyColourScheme();
        c.button->setBounds (0, 0, 70, 20);
        const auto image = drawtest::renderOver (*c.button, juce::Colours::lightgoldenrodyellow);

        // Taken left of the area searched for text, so it is the face the caption is read against.
        const auto face = image.getPixelAt (3, 10);
        // Starts at 1, the ratio of two equal colours. Anti-aliased pixels are blends of text and
        // face with a lower contrast, so the maximum is the best estimate of the text's real
        // colour. The bounds of the search keep the outline out of it.
        float best = 1.0f;
        for (int y = 4; y < 16; ++y)
            for (int x = 7; x < 63; ++x)
                best = std::max (best, drawtest::contrastRatio (image.getPixelAt (x, y), face));
        // 4.5 to 1 is the minimum contrast that the WCAG guidelines ask for normal text at level
        // AA.
        EXPECT_GE (best, 4.5f) << "face " << face.toString();
    }
    panel.setLookAndFeel (nullptr);
}

TEST_F (ControlFixture, ToggleSwitchTrackThumbAndText)
{
    juce::ToggleButton toggle ("MUTE");
    parent.addAndMakeVisible (toggle);
    // An odd height puts the track on whole pixels: (23 - 15) / 2 = 4, where a height of 22 would
    // give 3.5 and blur the rim over two rows.
    toggle.setBounds (0, 0, 96, 23);
    toggle.setColour (juce::ToggleButton::tickColourId, Colour (0xff4fd18b));

    struct Case
    {
        bool light, on, highlighted;
        juce::uint32 atOffThumb, atOnThumb, rim, track;
    };
    // The switch at (67, 4): off thumb centre (74.5, 11.5), on thumb centre (87.5, 11.5), the rim along row 4,
    // the track between the two thumbs at x 81.
    const Colour lift (0x0fffffff); // white at 15/255 under the mouse
    // The sample under the thumb's other position shows the bare track: atOnThumb equals the track
    // colour when off, and atOffThumb does when on. In the highlighted case the lift lies over
    // thumb, rim and track alike.
    const Case cases[] = {
        { false, false, false, 0xffa6a9b0, 0xff24262b, 0xff4a4c53, 0xff24262b },
        { false, true, false, 0xff4fd18b, 0xffffffff, 0xff6cd89e, 0xff4fd18b }, // rim: the tick brightened
        { true, true, false, 0xff4fd18b, 0xffffffff, 0xff6cd89e, 0xff4fd18b },
        { false, false, true, Colour (0xffa6a9b0).overlaidWith (lift).getARGB(),
          Colour (0xff24262b).overlaidWith (lift).getARGB(), Colour (0xff4a4c53).overlaidWith (lift).getARGB(),
          Colour (0xff24262b).overlaidWith (lift).getARGB() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.on ? "on" : "off") + (c.highlighted ? ", highlighted" : "") +
                      (c.light ? ", light" : ""));
        drawtest::ScopedTheme theme (c.light);
        toggle.setToggleState (c.on, juce::dontSendNotification);
        const auto image =
            paintWith (96, 23, [&] (juce::Graphics& g) { laf.drawToggleButton (g, toggle, c.highlighted, false); });
        for (const auto& [x, y, colour] : { std::tuple (74, 11, c.atOffThumb), std::tuple (87, 11, c.atOnThumb),
                                            std::tuple (81, 4, c.rim), std::tuple (81, 11, c.track) })
            EXPECT_TRUE (drawtest::close (image.getPixelAt (x, y), Colour (colour), 3))
                << x << ", " << y << ": " << image.getPixelAt (x, y).toString();

        // The text ends 6 left of the switch column, right-aligned, grey in both themes.
        const auto textArea = image.getClippedImage ({ 0, 0, 66, 23 });
        const auto text = drawtest::inkBounds (textArea, Colour (0x00000000), 24);
        EXPECT_GT (text.getWidth(), 20);
        EXPECT_LE (text.getRight(), 60);
        // The last glyph may leave a little empty space at its right, so its ink may end up to 3
        // short of 60.
        EXPECT_GE (text.getRight(), 57);
        Colour densest;
        for (int y = 0; y < 23; ++y)
            for (int x = 0; x < 66; ++x)
                if (textArea.getPixelAt (x, y).getAlpha() > densest.getAlpha())
                    densest = textArea.getPixelAt (x, y);
        // The text takes no lift under the mouse: white at 15/255 would raise the red of 0x8a by
        // about 7, beyond the tolerance of 3.
        EXPECT_TRUE (drawtest::close (densest, Colour (0xff8a8d95), 3)) << densest.toString();
    }
}

// This box sits outside the view as well, yet its face follows the theme, unlike that of a text
// button in the same place. The arrow is centred 16 from the right edge, at 160 - 16 = 144, and
// keeps its grey in both themes.
TEST_F (ControlFixture, ComboBoxFaceAndArrowInBothThemes)
{
    juce::ComboBox box;
    parent.addAndMakeVisible (box);
    box.setBounds (0, 0, 160, 30);
    for (const bool light : { true, false })
    {
        drawtest::ScopedTheme theme (light);
        const auto image =
            paintWith (160, 30, [&] (juce::Graphics& g) { laf.drawComboBox (g, 160, 30, false, 0, 0, 0, 0, box); });
        EXPECT_EQ (image.getPixelAt (60, 15), Colour (light ? 0xfffbfaf7 : 0xff1c1d21));
        EXPECT_EQ (image.getPixelAt (60, 0), Colour (light ? 0xff9e988e : 0xff303237));
        EXPECT_TRUE (drawtest::close (image.getPixelAt (144, 14), Colour (0xff8a8d95), 2)) << "arrow";
        EXPECT_EQ (image.getPixelAt (144, 19), Colour (light ? 0xfffbfaf7 : 0xff1c1d21)) << "below the arrow";
    }
}

TEST_F (ControlFixture, PopupMenuStaysDarkAndMarksItsItems)
{
    drawtest::ScopedTheme theme (true);
    const auto background = paintWith (100, 60, [&] (juce::Graphics& g) { laf.drawPopupMenuBackground (g, 100, 60); });
    EXPECT_EQ (background.getPixelAt (50, 30), Colour (0xff17181b)) << "opaque, dark in the light theme";
    EXPECT_EQ (background.getPixelAt (50, 0), Colour (0xff303237));

    const juce::Rectangle<int> area (0, 0, 200, 26);
    // Draws one item on a transparent image, so an alpha of 0 means that the item painted nothing
    // there. The flags come in the order in which drawPopupMenuItem takes them.
    const auto item = [&] (bool separator, bool active, bool highlighted, bool ticked, bool subMenu,
                           const Colour* textColour = nullptr)
    {
        return paintWith (200, 26,
                          [&] (juce::Graphics& g)
                          {
                              laf.drawPopupMenuItem (g, area, separator, active, highlighted, ticked, subMenu,
                                                     "Default", {}, nullptr, textColour);
                          });
    };

    EXPECT_EQ (item (false, true, true, false, false).getPixelAt (100, 2), Colour (0xff2a2d33));
    EXPECT_EQ (item (false, false, true, false, false).getPixelAt (100, 2).getAlpha(), 0) << "inactive: never lit";

    // The tick in its column (centre x 2 + 8 + 8 = 18), the chevron at the right (centre x 2 + 196 - 6 = 192).
    const auto ticked = item (false, true, false, true, true);
    EXPECT_TRUE (drawtest::colourNear (ticked, { 16.9f, 16.0f }, Colour (0xfff1efe9), 30));
    EXPECT_TRUE (drawtest::colourNear (ticked, { 194.0f, 13.0f }, Colour (0xfff1efe9), 30));
    EXPECT_EQ (item (false, true, false, false, false).getPixelAt (17, 16).getAlpha(), 0);

    // Inactive text at half alpha.
    const auto textAlpha = [] (const juce::Image& image)
    {
        // Columns 30 to 149 hold the caption, which starts at 2 + 30 = 32, and leave out the tick
        // at the left and the arrow at the right.
        int most = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 30; x < 150; ++x)
                most = juce::jmax (most, (int) image.getPixelAt (x, y).getAlpha());
        return most;
    };
    EXPECT_EQ (textAlpha (item (false, true, false, false, false)), 255);
    EXPECT_NEAR (textAlpha (item (false, false, false, false, false)), 128, 2);

    // The text's own colour where its glyphs cover whole pixels: white when lit, else the item's colour if it has
    // one (at half alpha when inactive), else the menu's text colour.
    const auto textColourOf = [] (const juce::Image& image)
    {
        // Starts as a transparent colour, so the first pixel already qualifies. A later one
        // replaces it when it is at least as opaque and at least as bright, which settles on a
        // pixel that a glyph covers fully.
        Colour brightest;
        for (int y = 0; y < 26; ++y)
            for (int x = 30; x < 150; ++x)
            {
                const auto p = image.getPixelAt (x, y);
                if (p.getAlpha() >= brightest.getAlpha() && p.getBrightness() >= brightest.getBrightness())
                    brightest = p;
            }
        return brightest;
    };
    const Colour green (0xff00ff00);
    struct Case
    {
        bool active, highlighted;
        const Colour* given;
        juce::uint32 expected;
    };
    // The highlight wins over the item's own green. The inactive green keeps its hue and comes out
    // at alpha 0x80, half of 255 rounded up.
    const Case cases[] = {
        { true, true, nullptr, 0xffffffff }, { true, true, &green, 0xffffffff },   { true, false, nullptr, 0xfff1efe9 },
        { true, false, &green, 0xff00ff00 }, { false, false, &green, 0x8000ff00 },
    };
    for (const auto& c : cases)
    {
        const auto colour = textColourOf (item (false, c.active, c.highlighted, false, false, c.given));
        EXPECT_TRUE (drawtest::close (colour, Colour (c.expected), 3))
            << colour.toString() << " for " << c.active << c.highlighted << (c.given != nullptr);
    }

    // The line is a single row at half the item's height, 26 / 2 = 13, and is inset from the
    // sides, so x 4 stays empty.
    const auto separator = item (true, true, false, false, false);
    EXPECT_TRUE (drawtest::close (separator.getPixelAt (100, 13), Colour (0xfff1efe9).withAlpha (0.18f), 6));
    EXPECT_EQ (separator.getPixelAt (100, 12).getAlpha(), 0);
    EXPECT_EQ (separator.getPixelAt (4, 13).getAlpha(), 0);
}

TEST_F (ControlFixture, TooltipIsLaidOutAndDrawnDark)
{
    drawtest::ScopedTheme theme (true);
    const auto bounds = laf.getTooltipBounds ("Tuner", { 700, 500 }, { 0, 0, 800, 600 });
    // Medium 13.5 text: a short word is some 30 to 40 wide and one line high, plus the margins.
    EXPECT_GT (bounds.getWidth(), 35);
    EXPECT_LT (bounds.getWidth(), 75);
    EXPECT_GT (bounds.getHeight(), 24);
    EXPECT_LT (bounds.getHeight(), 34);
    // The same offsets as in the geometry test: this pointer lies in the lower right part, so the
    // tip ends 12 left of it and 6 above it.
    EXPECT_EQ (bounds.getRight(), 700 - 12);
    EXPECT_EQ (bounds.getBottom(), 500 - 6);

    const juce::String longTip ("Opens the settings: theme, manual and, in the standalone program, the audio device "
                                "and its input; a long tip wraps at 340");
    // The limit is the wrapping width of 340 plus a margin of 10 at each side.
    EXPECT_LE (laf.getTooltipBounds (longTip, { 10, 10 }, { 0, 0, 800, 600 }).getWidth(), 360);

    const auto image =
        paintWith (bounds.getWidth(), bounds.getHeight(),
                   [&] (juce::Graphics& g) { laf.drawTooltip (g, "Tuner", bounds.getWidth(), bounds.getHeight()); });
    // Column 4 lies in the margin before the text, so it shows the bare, slightly translucent
    // background.
    EXPECT_TRUE (drawtest::close (image.getPixelAt (4, bounds.getHeight() / 2), Colour (0xf0141518), 2));
    EXPECT_TRUE (drawtest::close (image.getPixelAt (bounds.getWidth() / 2, 0), Colour (0xff34363c), 16));
    // Two pixels are clipped off at each side so that the outline does not count as ink; the + 2
    // below turns the position back into one within the tip, where the text must keep its margin
    // of 10.
    const auto text = drawtest::inkBounds (
        image.getClippedImage ({ 2, 2, bounds.getWidth() - 4, bounds.getHeight() - 4 }), Colour (0xf0141518), 24);
    EXPECT_GE (text.getX() + 2, 10);
    EXPECT_GT (text.getWidth(), 20);
}

TEST_F (ControlFixture, CornerResizerStrokesFollowThemeAndMouse)
{
    struct Case
    {
        bool light, over;
        juce::uint32 colour;
        float alpha;
    };
    const Case cases[] = {
        { false, false, 0xff8a8d95, 0.55f },
        { false, true, 0xfff1efe9, 0.75f },
        { true, false, 0xff4f4b45, 0.55f },
        { true, true, 0xff1a1917, 0.75f },
    };
    for (const auto& c : cases)
    {
        drawtest::ScopedTheme theme (c.light);
        // The strokes cross the diagonal, so a distance d from the bottom right corner lies at 24
        // - d / sqrt (2) on both axes: 24 - 8.84 = 15.16 and 24 - 12.73 = 11.27.
        const auto image =
            paintWith (24, 24, [&] (juce::Graphics& g) { laf.drawCornerResizer (g, 24, 24, c.over, false); });
        // On the diagonal 12.5 and 18 from the corner: (15.16, 15.16) and (11.27, 11.27).
        for (const float at : { 15.16f, 11.27f })
        {
            const auto p = drawtest::pixel (image, { at, at });
            // The margin of 40 is wide because a thin slanted stroke seldom covers a pixel fully.
            // The next check sets the alpha to 255 to compare the colour alone.
            EXPECT_NEAR (p.getAlpha(), c.alpha * 255.0f, 40.0f) << at;
            EXPECT_TRUE (drawtest::close (p.withAlpha ((juce::uint8) 255), Colour (c.colour), 3)) << p.toString();
        }
        // One point between the corner and the inner stroke, and one beyond the outer stroke: both
        // must stay empty.
        EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (4, 4).getAlpha(), 0);
    }
}

// A level of 0.0625 is 20 x log10 (0.0625) = -24 dB, and its fourth root 0.5 gives a bar of 100
// out of 200.
TEST_F (ControlFixture, DeviceLevelBarHalfFullAtMinus24Decibels)
{
    struct Case
    {
        bool light;
        float level;
        int barEnd; // 0: no bar
    };
    const Case cases[] = { { false, 0.0f, 0 }, { false, 0.0625f, 100 }, { true, 0.0625f, 100 }, { false, 1.0f, 200 } };
    for (const auto& c : cases)
    {
        drawtest::ScopedTheme theme (c.light);
        const Colour colour (c.light ? 0xff1a1917 : 0xffffffff);
        const auto image = paintWith (200, 12, [&] (juce::Graphics& g) { laf.drawLevelMeter (g, 200, 12, c.level); });
        // The samples lie 4 before and 4 after the bar's end, clear of the end itself. An empty
        // bar has no pixel to test before it and a full one has none after it, hence the two
        // conditions.
        if (c.barEnd > 0)
        {
            EXPECT_EQ (image.getPixelAt (c.barEnd - 4, 5), colour) << c.level;
        }
        if (c.barEnd < 200)
        {
            EXPECT_TRUE (drawtest::close (image.getPixelAt (c.barEnd + 4, 5), colour.withAlpha (0.14f), 6)) << c.level;
        }
        EXPECT_EQ (image.getPixelAt (100, 2).getAlpha(), 0) << "4 high around the middle";
    }
}
} // namespace

namespace
{
// Here the box is drawn through the view's own look-and-feel and component tree, which shows that
// the marker works in the real window and not just when drawLabel is called by hand.
TEST (PresetBoxFace, TheViewsPresetBoxShowsItsModifiedMarker)
{
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    auto& box = view.presetBox;
    // An empty box would leave no ink to measure.
    ASSERT_TRUE (box.getText().isNotEmpty());

    // This is the dark theme's face, so the test needs lightMode to be false when it runs.
    // Anything that differs from this colour by enough counts as ink.
    const Colour face (0xff1c1d21);
    // The text area only: the face's arrow and outline stay out.
    const auto textBounds = [&]
    {
        const auto image = uitest::render (box).getClippedImage ({ 24, 3, box.getWidth() - 48, box.getHeight() - 6 });
        return drawtest::inkBounds (image, face, 40);
    };
    const auto plain = textBounds();
    box.getProperties().set ("modified", true);
    const auto modified = textBounds();
    EXPECT_GT (modified.getWidth(), plain.getWidth() + 4) << "the star";
    EXPECT_NEAR (modified.getCentreX(), plain.getCentreX(), 1) << "still centred";
}
} // namespace
