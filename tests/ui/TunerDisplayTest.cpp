/*
 * Checks the tuner display pixel by pixel, with no audio and no timer: each test writes a reading
 * straight into the view's tuner members, draws it into an image and looks at the result. Fixed
 * positions and colours cover the bar and arrows, while the texts are compared with a reference
 * image drawn from the same string, font, colour and box. The first two tests draw the tuner alone
 * through renderTuner; the last renders the whole view, to see that a new reading leaves
 * everything outside the display's bounds untouched. All coordinates are the view's own and hold
 * only for the tuner area named below.
 */
#include "ui/tuner/TunerDisplay.h"
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/DrawingTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// In the tuner area (75, 160, 540, 436): content from x 115, 460 wide, top 233; the bar's segment run starts at
// x 155, 380 wide, centred on y 453; the arrows sit in the boxes (115, 431, 40, 44) and (535, 431, 40, 44).
constexpr int runX = 155;
constexpr float step = 380.0f / 41.0f;
constexpr int barY = 453;
const juce::Colour green (0xff4fd18b), ivory (0xfff1efe9), slate (0xff5d6068), amber (0xffffb547), coral (0xffff5a4e),
    arrowOff (0xff4a4d55);

juce::Image renderTuner (KeldorBassView& view)
{
    // Large enough to reach the tuner area's bottom edge (160 + 436 = 596), so view coordinates
    // serve as image coordinates without an offset. The opaque black ground gives translucent text
    // something definite to blend with.
    juce::Image image (juce::Image::ARGB, 690, 596, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    view.drawTuner (g, view.tunerArea);
    return image;
}

/** The region of an image rendered with a line of text in a font and colour, on black, as the display would
    draw it. */
juce::Image renderText (const juce::String& text, const juce::Font& font, juce::Colour colour, juce::Rectangle<int> box,
                        juce::Justification justification)
{
    // Same size and ground as in renderTuner, so that differingPixels can compare equal
    // coordinates.
    juce::Image image (juce::Image::ARGB, 690, 596, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::black);
    g.setFont (font);
    g.setColour (colour);
    g.drawText (text, box, justification, true);
    return image;
}

/** Number of pixels in the area where the two images differ. */
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y);
    return n;
}

int countColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // The match is exact: antialiased edges, which mix with the ground, don't count, only fully
    // covered pixels do.
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y) == colour;
    return n;
}

juce::Colour segmentCentre (const juce::Image& image, int i)
{
    // Sampling the middle keeps clear of the segment's edges. Segment 25: 25.5 * 9.268 = 236.3, so
    // x = 155 + 236 = 391.
    return image.getPixelAt (runX + (int) std::floor (((float) i + 0.5f) * step), barY);
}
} // namespace

TEST (TunerDisplay, NoteBarArrowsAndTextLineForEachReading)
{
    struct Case
    {
        const char* what;
        int holdTicks;
        float cents, frequency;
        juce::Colour note;
        // A list, because a reading less than 3 cents off lights the centre segment as well as its
        // own.
        std::vector<std::pair<int, juce::Colour>> lit; // lit segments and their colour
        bool flatArrow, sharpArrow;
        const char* textLine;
    };
    // The expected segment is 20 + cents * 0.4, rounded: +2.4 gives 20.96, so 21, and +30 gives
    // 32. -3 and -2.9 both land on 19 (18.8 and 18.84), so this pair pins the in-tune limit: at 3
    // cents the green, the lit centre and the dark arrows are gone. The hold counts 30, 12 and 1
    // must all show a reading; only 0 is idle.
    const Case cases[] = {
        { "idle", 0, 0.0f, 0.0f, slate, {}, false, false, "Play a single open string" },
        { "+2.4", 30, 2.4f, 110.03f, green, { { 21, green }, { 20, green } }, false, false, "110.03 Hz   +2.4 cents" },
        { "-3", 12, -3.0f, 109.81f, ivory, { { 19, amber } }, true, false, "109.81 Hz   -3.0 cents" },
        { "-2.9", 1, -2.9f, 109.82f, green, { { 19, green }, { 20, green } }, false, false, "109.82 Hz   -2.9 cents" },
        { "-10", 30, -10.0f, 109.37f, ivory, { { 16, amber } }, true, false, "109.37 Hz   -10.0 cents" },
        { "+30", 30, 30.0f, 111.92f, ivory, { { 32, coral } }, false, true, "111.92 Hz   +30.0 cents" },
        { "+50", 30, 50.0f, 113.22f, ivory, { { 40, coral } }, false, true, "113.22 Hz   +50.0 cents" },
        { "-50", 30, -50.0f, 106.87f, ivory, { { 0, coral } }, true, false, "106.87 Hz   -50.0 cents" },
    };

    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    // Every position in this file rests on this area, so a changed layout stops the test here
    // instead of failing at each pixel.
    ASSERT_EQ (view.tunerArea, juce::Rectangle<int> (75, 160, 540, 436));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        view.tunerHoldTicks = c.holdTicks;
        view.tunerCents = c.cents;
        view.tunerFrequency = c.frequency;
        // Name and octave stay set in the idle case too, so the dash there must come from the hold
        // count alone.
        view.tunerNoteName = "A";
        view.tunerOctave = 2;
        const auto image = renderTuner (view);

        // segments: lit ones in their colour, the others in their idle colour
        for (int i = 0; i <= 40; ++i)
        {
            // The centre is tested first because 20 is also a multiple of 5 and would otherwise
            // pass for a major segment.
            auto expected = juce::Colour (i == 20 ? 0xff3d6a50 : (i % 5 == 0 ? 0xff50545c : 0xff363940));
            for (const auto& [index, colour] : c.lit)
                if (index == i)
                    expected = colour;
            EXPECT_EQ (segmentCentre (image, i), expected) << "segment " << i;
        }
        // the centre segment stands 44 high, the major ones 30.8, the rest 22
        EXPECT_EQ (image.getPixelAt (runX + (int) (20.5f * step), barY - 20), segmentCentre (image, 20));
        // No case lights segments 10 or 11, so their idle colours are fixed. 20 px up lies beyond
        // a major segment's half height of 15.4; 14 px lies within it, but beyond the 11 of a
        // minor one.
        EXPECT_EQ (image.getPixelAt (runX + (int) (10.5f * step), barY - 20), juce::Colour (0xff0b0c0e));
        EXPECT_EQ (image.getPixelAt (runX + (int) (10.5f * step), barY - 14), juce::Colour (0xff50545c));
        EXPECT_EQ (image.getPixelAt (runX + (int) (11.5f * step), barY - 14), juce::Colour (0xff0b0c0e));

        EXPECT_EQ (image.getPixelAt (135, barY), c.flatArrow ? amber : arrowOff);
        EXPECT_EQ (image.getPixelAt (555, barY), c.sharpArrow ? amber : arrowOff);

        // the note name (or the idle dash) centred over the bar, the octave after it
        const bool holding = c.holdTicks > 0;
        // juce::String reads a plain char literal as ASCII, so the dash has to go through
        // CharPointer_UTF8.
        const auto noteText = holding ? juce::String ("A") : juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x93"));
        const auto noteFont = KeldorLookAndFeel::makeBoldFont (150.0f);
        const float noteWidth = juce::GlyphArrangement::getStringWidth (noteFont, noteText);
        // The truncation to whole pixels matters, as a box shifted by one pixel would fail the
        // exact comparison below. A width of 100.7 gives a box 110 wide at x = 115 + 175 = 290.
        const juce::Rectangle<int> noteBox (115 + (460 - ((int) noteWidth + 10)) / 2, 233, (int) noteWidth + 10, 190);
        // Two pixels shorter than the note's box: it ends at y 421, where the bar panel begins,
        // which the reference image lacks.
        const auto noteArea = juce::Rectangle<int> (115, 233, 460, 188);
        EXPECT_GT (countColour (image, noteArea, c.note), 300);
        for (const auto other : { green, ivory, slate })
        {
            if (other != c.note)
            {
                EXPECT_EQ (countColour (image, noteArea, other), 0);
            }
        }
        const juce::Rectangle<int> octaveBox ((int) (115.0f + 230.0f + noteWidth / 2.0f + 4.0f), 348, 60, 40);
        auto expectedNote = renderText (noteText, noteFont, c.note, noteBox, juce::Justification::centred);
        if (holding)
        {
            // Draws the octave over the note already in the reference image; its translucent
            // colour blends with what lies beneath.
            juce::Graphics g (expectedNote);
            g.setFont (KeldorLookAndFeel::makeBoldFont (34.0f));
            g.setColour (c.note.withAlpha ((juce::uint8) 0xb2));
            g.drawText ("2", octaveBox, juce::Justification::centredLeft);
        }
        EXPECT_EQ (differingPixels (image, expectedNote, noteArea), 0);

        // the text line under the bar
        const juce::Rectangle<int> lineBox (115, 483, 460, 40);
        const auto expectedLine =
            renderText (c.textLine, KeldorLookAndFeel::makeMediumFont (15.0f),
                        holding ? ivory.withAlpha ((juce::uint8) 0xd9) : juce::Colour (0xff8a8d95), lineBox,
                        juce::Justification::centred);
        // The trimmed rows, 483 to 485, still touch the bar panel, which the reference image
        // lacks.
        EXPECT_EQ (differingPixels (image, expectedLine, lineBox.withTrimmedTop (3)), 0);
    }
}

TEST (TunerDisplay, BarPanelSpansItsAreaAndLooksTheSameInBothThemes)
{
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    view.tunerHoldTicks = 30;
    view.tunerCents = 12.0f;
    view.tunerFrequency = 110.77f;
    view.tunerNoteName = "A";
    view.tunerOctave = 2;

    const auto inTheme = [&view] (bool light)
    {
        // Stays in force until the image is finished, and since the reading is set only once, the
        // theme is all that differs between the two renders.
        const drawtest::ScopedTheme theme (light);
        return renderTuner (view);
    };
    const auto dark = inTheme (false);
    EXPECT_TRUE (drawtest::samePixels (dark, inTheme (true)));

    // the panel spans x 101 to 589 and y 421 to 485
    const juce::Colour panel (0xff0b0c0e);
    // These points avoid whatever is drawn on the panel: 108 and 585 lie outside the arrow boxes,
    // 428 and 481 above and below the tallest segment (431 to 475).
    EXPECT_EQ (dark.getPixelAt (108, 440), panel);
    EXPECT_EQ (dark.getPixelAt (585, 440), panel);
    EXPECT_EQ (dark.getPixelAt (300, 428), panel);
    EXPECT_EQ (dark.getPixelAt (300, 481), panel);
    EXPECT_EQ (dark.getPixelAt (98, 453), juce::Colours::black);
    EXPECT_EQ (dark.getPixelAt (592, 453), juce::Colours::black);
    EXPECT_EQ (dark.getPixelAt (300, 418), juce::Colours::black);
    // the amber segment for +12 cents: L = 25
    EXPECT_EQ (segmentCentre (dark, 25), amber);
}

TEST (TunerDisplay, NewReadingsChangeOnlyPixelsInsideTheDisplayBounds)
{
    // The bar panel spans x 101..589 (its highlight one pixel further), the text line ends at y 523; 4 px margin.
    const juce::Rectangle<int> expected (97, 229, 497, 298);

    KeldorBassProcessor processor;
    processor.tunerEnabled = true;
    KeldorBassView view (processor);
    // Left 101 - 4 = 97 and right 590 + 4 = 594 give the width 497; top 233 - 4 = 229 and bottom
    // 523 + 4 = 527 give the height 298.
    ASSERT_EQ (tunerDisplayBounds (view.tunerArea), expected);

    struct Reading
    {
        int holdTicks;
        const char* note;
        int octave;
        float cents, frequency;
    };
    // The idle display comes first as the baseline. The others spread the changes widely:
    // two-character names, and segments near or at both ends of the bar (39 for +48, 0 for -50).
    const Reading readings[] = { { 0, "", 0, 0.0f, 0.0f },
                                 { 30, "A#", 1, 48.0f, 60.0f },
                                 { 30, "C#", 2, -50.0f, 67.4f },
                                 { 30, "E", 1, 0.5f, 41.22f } };
    std::vector<juce::Image> images;
    for (const auto& r : readings)
    {
        view.tunerHoldTicks = r.holdTicks;
        view.tunerNoteName = r.note;
        view.tunerOctave = r.octave;
        view.tunerCents = r.cents;
        view.tunerFrequency = r.frequency;
        images.push_back (uitest::render (view));
    }

    // Comparing with the idle image is enough: two readings that both match it outside the bounds
    // also match each other there.
    for (size_t i = 1; i < images.size(); ++i)
    {
        int inside = 0, outside = 0;
        for (int y = 0; y < images[0].getHeight(); ++y)
            for (int x = 0; x < images[0].getWidth(); ++x)
                if (images[0].getPixelAt (x, y) != images[i].getPixelAt (x, y))
                    ++(expected.contains (x, y) ? inside : outside);
        // Without this, a tuner that was never drawn would pass the check for changes outside.
        EXPECT_GT (inside, 1000) << "reading " << i;
        EXPECT_EQ (outside, 0) << "reading " << i;
    }
}
