/*
 * Tests the drawing of the rotary knobs, first the geometry as plain numbers and then rendered
 * pixels. The fixtures hang one slider under a parent that carries the look-and-feel, describe the
 * knob through slider properties, render it over olive and read pixels at a computed angle and
 * distance. The slider keeps its range, value and properties from one render to the next within a
 * test, so the order of the setters matters. Probe distances follow from the box sizes and the
 * knob's proportions and must move with them. The last test builds a whole view instead and checks
 * its value boxes.
 */
#include "engine/KeldorBassProcessor.h"
#include "tests/ui/DrawingTestHelpers.h"
#include "ui/KeldorBassView.h"
#include "ui/PropertyIds.h"
#include "ui/look/KeldorLookAndFeel.h"
#include "ui/look/KnobGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// The travel is 1.5 pi, or 270 degrees, from lower left clockwise to lower right. The end lies
// beyond 2 pi so that angles rise steadily with the value; the middle of the range falls on 2 pi,
// which is straight up.
constexpr float startAngle = pi * 1.25f, endAngle = pi * 2.75f;

TEST (KnobGeometry, CircleAnglesAndPoints)
{
    // A non-square box: sized by the shorter side and centred.
    const auto wide = KnobGeometry::knobCircle (10.0f, 20.0f, 100.0f, 60.0f);
    // Half the shorter side gives 60 / 2 = 30, and the centre is 10 + 100 / 2 = 60 across and 20 +
    // 60 / 2 = 50 down, so the box's own offset has to be included.
    EXPECT_FLOAT_EQ (wide.cx, 60.0f);
    EXPECT_FLOAT_EQ (wide.cy, 50.0f);
    EXPECT_FLOAT_EQ (wide.radius, 30.0f);
    const auto tall = KnobGeometry::knobCircle (0.0f, 0.0f, 40.0f, 100.0f);
    EXPECT_FLOAT_EQ (tall.cx, 20.0f);
    EXPECT_FLOAT_EQ (tall.cy, 50.0f);
    EXPECT_FLOAT_EQ (tall.radius, 20.0f);

    // 1.25 pi + 0.5 * 1.5 pi = 2 pi. The angle is not wrapped back to 0, which would put the upper
    // half of the range below the start angle.
    EXPECT_FLOAT_EQ (KnobGeometry::angleAt (0.5f, startAngle, endAngle), 2.0f * pi);
    EXPECT_FLOAT_EQ (KnobGeometry::angleAt (1.0f, startAngle, endAngle), endAngle);

    // Clockwise from twelve o'clock: 0 is up, pi/2 is right.
    const auto up = KnobGeometry::pointAt (50.0f, 50.0f, 10.0f, 0.0f);
    const auto right = KnobGeometry::pointAt (50.0f, 50.0f, 10.0f, pi * 0.5f);
    // Screen y grows downwards, so the point above the centre has the smaller y: 50 - 10 = 40. The
    // tolerance covers the float error of sine and cosine.
    EXPECT_NEAR (up.x, 50.0f, 1e-4f);
    EXPECT_NEAR (up.y, 40.0f, 1e-4f);
    EXPECT_NEAR (right.x, 60.0f, 1e-4f);
    EXPECT_NEAR (right.y, 50.0f, 1e-4f);

    // The shape's tip on the negative y axis lands at the angle.
    const auto tip =
        juce::Point<float> (0.0f, -10.0f).transformedBy (KnobGeometry::rotationAbout (50.0f, 50.0f, pi * 0.5f));
    EXPECT_NEAR (tip.x, 60.0f, 1e-4f);
    EXPECT_NEAR (tip.y, 50.0f, 1e-4f);
}

TEST (KnobGeometry, ValueArcNeedsMoreThanFiveMilliradians)
{
    // The first argument is the value's angle and the second the angle the arc grows from.
    // Differences of 0 and 0.004 rad give an empty range, while 0.006 rad gives a real one.
    EXPECT_TRUE (KnobGeometry::valueArc (4.0f, 4.0f).isEmpty());
    EXPECT_TRUE (KnobGeometry::valueArc (4.004f, 4.0f).isEmpty());
    const auto up = KnobGeometry::valueArc (4.006f, 4.0f);
    EXPECT_FLOAT_EQ (up.getStart(), 4.0f);
    EXPECT_FLOAT_EQ (up.getEnd(), 4.006f);
    const auto down = KnobGeometry::valueArc (5.0f, 6.0f); // below a bipolar zero: lowest angle first
    EXPECT_FLOAT_EQ (down.getStart(), 5.0f);
    EXPECT_FLOAT_EQ (down.getEnd(), 6.0f);
}

TEST (KnobGeometry, WearFollowsTheProfileInsideItsZone)
{
    const float profile[8] = { 0.0f, 0.4f, 0.5f, 0.6f, 1.0f, 0.8f, 0.4f, 0.0f };
    // The zone holds a centre angle, a half width and a depth. The eight profile samples spread
    // evenly over the full 0.32 rad, leaving seven gaps, so the position in the profile is u = 7 *
    // (theta - 0.79) / 0.32. The interpolated sample times the depth 0.115 is the expected wear.
    const KnobGeometry::WearZone zone{ 0.95f, 0.16f, 0.115f };
    struct Case
    {
        float theta, expected;
    };
    const Case cases[] = {
        { 0.95f, 0.8f * 0.115f }, // the centre, u = 3.5: halfway between 0.6 and 1.0
        { 0.95f - 0.16f, 0.0f },  // the zone's edges have no wear
        { 0.95f + 0.16f, 0.0f },
        { 0.95f + 0.5f, 0.0f },                          // outside
        { 0.95f + 2.0f * pi, 0.8f * 0.115f },            // a full turn later
        { 0.95f - 0.16f + 0.16f / 3.5f, 0.4f * 0.115f }, // u = 1
    };
    for (const auto& c : cases)
        EXPECT_NEAR (KnobGeometry::wearAmount (c.theta, zone, profile), c.expected, 1e-4f) << "theta " << c.theta;
}

//==============================================================================
// A knob in a 200 x 160 box of a parent that uses the look-and-feel; no value box, so the knob fills the slider.
struct KnobFixture : public ::testing::Test
{
    // With no text box the layout gives the knob all of 200 x 160, which is what puts its centre
    // at (100, 80) and its radius at 80. The slider has no look-and-feel of its own and finds the
    // parent's.
    KnobFixture()
    {
        parent.setLookAndFeel (&laf);
        parent.setBounds (0, 0, 400, 400);
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        slider.setRotaryParameters (startAngle, endAngle, true);
        parent.addAndMakeVisible (slider);
        slider.setBounds (0, 0, 200, 160);
    }
    // Detaches the look-and-feel before the members go. They are destroyed in reverse order,
    // slider, parent, laf, so laf must stay declared first to outlive the components that refer to
    // it.
    ~KnobFixture() override { parent.setLookAndFeel (nullptr); }

    /** The point at the angle of a value and a distance from the knob centre (100, 80). */
    juce::Point<float> at (double value, float distance)
    {
        // The slider's current range turns the value into a proportion, so the range has to be set
        // before a point is asked for. For 7 in 0..10 the angle is 1.25 pi + 0.7 * 1.5 pi = 2.3
        // pi, up and to the right.
        const float a = KnobGeometry::angleAt ((float) slider.valueToProportionOfLength (value), startAngle, endAngle);
        return KnobGeometry::pointAt (100.0f, 80.0f, distance, a);
    }

    // The background has no blue at all, so grey or white paint shows up as blue even where it
    // covers a pixel only in part. Tests below rely on that.
    juce::Image render() { return drawtest::renderOver (slider, juce::Colour (0xff808000)); }

    KeldorLookAndFeel laf;
    juce::Component parent;
    juce::Slider slider;
};

// Flat knob in a 200 x 160 box: radius 80, arc radius 75.5, disc radius 57.72; the pointer runs 14.4 to 54.8.
constexpr float arcRadius = 75.5f, discRadius = 57.72f;

TEST_F (KnobFixture, FlatKnobArcDiscAndPointer)
{
    constexpr juce::uint32 red = 0xffff0000, none = 0;
    struct Case
    {
        const char* name;
        bool light;
        double minimum, maximum, value;
        bool bipolar;
        juce::uint32 accent; // 0: no property
        double probe;        // a value whose angle is probed on the arc
        juce::uint32 arcColour, pointerColour, discColour;
    };
    // The track colour depends on the theme alone, not on the accent.
    const juce::uint32 darkTrack = 0xff3a3b40, lightTrack = 0xffaaa49a;
    // Probes lie close to the place where the arc should begin or end. At the minimum, 0.05 of 10
    // is 0.024 rad, about 1.8 px along the arc; at 7, the probes 6.5 and 7.5 lie 13.5 degrees to
    // either side of the value. The bipolar cases do the same around 0, the middle of -24..24.
    // Silver is the one accent here that the light theme replaces.
    const Case cases[] = {
        { "unipolar at its minimum: track only", false, 0, 10, 0, false, red, 0.05, darkTrack, 0xffffffff, 0xff36373c },
        { "unipolar at 7: arc below the value", false, 0, 10, 7, false, red, 6.5, red, 0xffffffff, 0xff36373c },
        { "unipolar at 7: track above it", false, 0, 10, 7, false, red, 7.5, darkTrack, 0xffffffff, 0xff36373c },
        { "bipolar at 0: track only", false, -24, 24, 0, true, red, -0.3, darkTrack, 0xffffffff, 0xff36373c },
        { "bipolar below 0: arc from the value", false, -24, 24, -12, true, red, -6, red, 0xffffffff, 0xff36373c },
        { "bipolar below 0: none above 0", false, -24, 24, -12, true, red, 6, darkTrack, 0xffffffff, 0xff36373c },
        { "bipolar below 0: none below the value", false, -24, 24, -12, true, red, -18, darkTrack, 0xffffffff,
          0xff36373c },
        { "bipolar above 0", false, -24, 24, 12, true, red, 6, red, 0xffffffff, 0xff36373c },
        { "bipolar flag, range not spanning 0", false, 0, 10, 3, true, red, 1, red, 0xffffffff, 0xff36373c },
        { "no accent: white", false, 0, 10, 10, false, none, 5, 0xffffffff, 0xffffffff, 0xff36373c },
        { "silver in the dark theme", false, -24, 24, 24, true, 0xffd8dae0, 12, 0xffd8dae0, 0xffffffff, 0xff36373c },
        { "silver in the light theme", true, -24, 24, 24, true, 0xffd8dae0, 12, 0xff3d3a35, 0xff1a1917, 0xfffdfcfa },
        { "light track", true, 0, 10, 2, false, 0xffd4820a, 6, lightTrack, 0xff1a1917, 0xfffdfcfa },
        { "light accent", true, 0, 10, 8, false, 0xffd4820a, 6, 0xffd4820a, 0xff1a1917, 0xfffdfcfa },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        drawtest::ScopedTheme theme (c.light);
        auto& props = slider.getProperties();
        props.set (PropertyIds::flat, true);
        props.set (PropertyIds::bipolar, c.bipolar);
        // One slider serves all the cases, so an accent left by the case before has to be removed
        // for the case without one. The colour goes into the property as an int with the same
        // bits.
        if (c.accent != none)
            props.set (PropertyIds::accent, (int) c.accent);
        else
            props.remove (PropertyIds::accent);
        // The range comes before the value because the slider clamps a value to its current range:
        // -12 set while the range is still 0..10 would become 0.
        slider.setRange (c.minimum, c.maximum);
        slider.setValue (c.value, juce::dontSendNotification);

        const auto image = render();
        EXPECT_TRUE (drawtest::colourNear (image, at (c.probe, arcRadius), juce::Colour (c.arcColour), 8))
            << "arc: " << drawtest::pixel (image, at (c.probe, arcRadius)).toString();
        EXPECT_TRUE (drawtest::close (drawtest::pixel (image, at (c.value, 35.0f)), juce::Colour (c.pointerColour), 8))
            << "pointer: " << drawtest::pixel (image, at (c.value, 35.0f)).toString();
        // The disc beside the pointer, and nothing of the knob either side of the 2.5 wide arc.
        const double quarter = (c.maximum - c.minimum) * 0.25;
        // A quarter of the range is 67.5 degrees, well clear of the pointer. It is added where
        // that stays inside the range and subtracted otherwise: 7 in 0..10 gives 9.5, while 10
        // gives 7.5. Distance 35 lies on the disc, whose radius is 57.72.
        const auto beside = at (c.value < c.maximum - quarter ? c.value + quarter : c.value - quarter, 35.0f);
        EXPECT_TRUE (drawtest::close (drawtest::pixel (image, beside), juce::Colour (c.discColour), 2));
        // The arc covers 74.25 to 76.75. The outer probe is 2.75 px clear of it and must be
        // untouched; the inner one is 1.25 px away, less than a pixel's diagonal, and is allowed a
        // difference of 2.
        EXPECT_EQ (drawtest::pixel (image, at (c.probe, 79.5f)), juce::Colour (0xff808000));
        EXPECT_TRUE (drawtest::close (drawtest::pixel (image, at (c.probe, 73.0f)), juce::Colour (0xff808000), 2));
    }
}

TEST_F (KnobFixture, FlatValueArcAppearsJustAboveFiveMilliradians)
{
    slider.getProperties().set (PropertyIds::flat, true);
    slider.getProperties().set (PropertyIds::accent, (int) 0xffff0000);
    slider.setRange (0.0, 1.0);
    // In a range of 0..1 the value is the proportion itself, so dividing an angle by the travel
    // gives the value that turns the pointer by that angle: 0.006 / 4.712 = 0.00127.
    const double travel = endAngle - startAngle;
    const auto arcStart = KnobGeometry::pointAt (100.0f, 80.0f, arcRadius, startAngle);

    for (const double radians : { 0.004, 0.006 })
    {
        slider.setValue (radians / travel, juce::dontSendNotification);
        const auto image = render();
        // At radius 75.5 an arc of 0.006 rad is less than half a pixel long, so the match is much
        // looser than the 8 used for full arcs.
        const bool red = drawtest::colourNear (image, arcStart, juce::Colour (0xffff0000), 40);
        EXPECT_EQ (red, radians > 0.005) << radians << " rad: " << drawtest::pixel (image, arcStart).toString();
    }
}

TEST_F (KnobFixture, LightDiscHasAnOutline)
{
    slider.getProperties().set (PropertyIds::flat, true);
    slider.setRange (0.0, 10.0);
    // The minimum turns the pointer to the lower left, so neither it nor the value arc can colour
    // the probe at the right edge of the disc.
    slider.setValue (0.0, juce::dontSendNotification);
    const auto edge = juce::Point<float> (100.0f + discRadius, 80.0f); // right of the centre, away from the pointer

    drawtest::ScopedTheme theme (true);
    EXPECT_TRUE (drawtest::colourNear (render(), edge, juce::Colour (0xff9e988e), 30));
    // Painting reads this global each time, so the same slider shows the other theme on its next
    // render without being rebuilt.
    lightMode = false;
    EXPECT_FALSE (drawtest::colourNear (render(), edge, juce::Colour (0xff9e988e), 30));
}

TEST_F (KnobFixture, FillUnderTextGivesTheKnobTheWholeSlider)
{
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 18);
    // The box below takes 18 of the 160 px and leaves 142 for the knob. With the property the knob
    // gets the full height back while the box stays at y = 142, centred at (200 - 90) / 2 = 55,
    // and so overlaps it.
    EXPECT_EQ (laf.getSliderLayout (slider).sliderBounds, juce::Rectangle<int> (0, 0, 200, 142));
    slider.getProperties().set ("fillUnderText", true);
    EXPECT_EQ (laf.getSliderLayout (slider).sliderBounds, juce::Rectangle<int> (0, 0, 200, 160));
    EXPECT_EQ (laf.getSliderLayout (slider).textBoxBounds, juce::Rectangle<int> (55, 142, 90, 18));
}

TEST_F (KnobFixture, ValueBoxFontAndColours)
{
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 90, 18);
    // The look-and-feel hands over a new label that the caller owns. It is separate from the
    // slider's own value box, so the test has to make it again after changing the slider's colour
    // or properties.
    std::unique_ptr<juce::Label> box (laf.createSliderTextBox (slider));
    EXPECT_FLOAT_EQ (box->getFont().getHeight(), 12.5f);
    EXPECT_FALSE (box->getFont().isBold());
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xff8a8d95));
    EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (0x00000000));
    EXPECT_EQ (box->findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (0xff3a3c42));
    EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff17181b));
    EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), juce::Colour (0xfff1efe9));
    EXPECT_FALSE (box->getProperties().contains ("ink"));

    // What the slider carries reaches every new box.
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff4f4b45));
    slider.getProperties().set ("ink", true);
    box.reset (laf.createSliderTextBox (slider));
    EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xff4f4b45));
    EXPECT_TRUE ((bool) box->getProperties()["ink"]);
}

//==============================================================================
// Amplifier knobs in a 300 x 300 box: radius 150; without a scale K = 145, with one fs = 12, R = 129, K = 126.
struct AmpKnobFixture : public KnobFixture
{
    // The base constructor has already attached and styled the slider; this one enlarges it and
    // gives it a range. The flat property stays unset, which selects the amplifier drawing.
    AmpKnobFixture()
    {
        slider.setBounds (0, 0, 300, 300);
        slider.setRange (0.0, 10.0);
    }

    // Use this in place of at(), whose centre of (100, 80) belongs to the smaller box.
    juce::Point<float> atAngle (float angle, float distance)
    {
        return KnobGeometry::pointAt (150.0f, 150.0f, distance, angle);
    }

    // The value is clamped to the range in force at the call, so a test with its own range sets
    // that first.
    juce::Image renderAt (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return render();
    }
};

TEST_F (AmpKnobFixture, ScaleDrawsTicksAndTheKnobShrinksToMakeRoom)
{
    // Returns the pixel's colour at a value's angle, whereas onScale below returns the point so
    // that its neighbours can be examined too.
    const auto probe = [this] (const juce::Image& image, double value, float distance)
    {
        const float a = KnobGeometry::angleAt ((float) slider.valueToProportionOfLength (value), startAngle, endAngle);
        return drawtest::pixel (image, atAngle (a, distance));
    };

    const auto plain = renderAt (5.0);
    // No scale: the skirt reaches radius - 5 = 145.
    EXPECT_FALSE (drawtest::close (probe (plain, 3.0, 143.0f), juce::Colour (0xff808000), 30));

    // Tokens at the even numbers make those ticks major and leave the odd numbers for minor ones.
    // The same property makes the knob smaller, which is why the plain image is taken before it is
    // set.
    slider.getProperties().set (PropertyIds::scale, "0,2,4,6,8,10");
    const auto scaled = renderAt (5.0);
    // Major ticks from 131.5 to 136 at the tokens, minor ticks from 131.5 to 133.8 between them (probed on the
    // upper half, where the drop shadow does not reach over them).
    const auto onScale = [&] (double value, float distance)
    { return atAngle (KnobGeometry::angleAt ((float) value / 10.0f, startAngle, endAngle), distance); };
    // Distance 134 lies beyond the end of the minor ticks at 133.8 and before the end of the major
    // ones at 136, so a match there proves a major tick and not just any tick.
    for (const double major : { 4.0, 6.0 })
        EXPECT_TRUE (drawtest::colourNear (scaled, onScale (major, 134.0f), juce::Colour (0xff6b6e76), 12))
            << "major tick at " << major << ": " << drawtest::pixel (scaled, onScale (major, 134.0f)).toString();
    // The 1-wide minor ticks cover their pixels only in part: their grey-blue shows over the olive background,
    // which has no blue, and stops where they end.
    const auto blueNear = [&] (juce::Point<float> p)
    {
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                most = juce::jmax (most, (int) scaled.getPixelAt ((int) p.x + dx, (int) p.y + dy).getBlue());
        return most;
    };
    for (const double minor : { 3.0, 5.0, 7.0 })
    {
        EXPECT_GT (blueNear (onScale (minor, 132.6f)), 0x18) << "minor tick at " << minor;
        // For 5 the point is (150, 13.5), so rows 12 to 14 are read, which lie 135 to 138 from the
        // centre and thus past the minor tick's end.
        EXPECT_EQ (blueNear (onScale (minor, 136.5f)), 0) << "beyond the minor tick at " << minor;
    }

    // The knob ends at K = 126: between it and the ticks only the background shows (its blue stays 0), where the
    // knob without a scale still has its grey skirt.
    EXPECT_GT (drawtest::pixel (scaled, onScale (3.3, 124.0f)).getBlue(), 0);
    EXPECT_EQ (drawtest::pixel (scaled, onScale (3.3, 129.0f)).getBlue(), 0);
    EXPECT_GT (drawtest::pixel (plain, onScale (3.3, 129.0f)).getBlue(), 0);
}

TEST_F (AmpKnobFixture, PositiveNumbersGetAPlusOnlyWhenTheRangeGoesBelowZero)
{
    // One token at the middle of the range prints above the knob, in bold 12 centred 144.64 above the centre,
    // clear of its tick and the drop shadow: the ink of rows 0 to 13 is the number alone.
    struct Case
    {
        double minimum, maximum;
        const char* scale;
        const char* shown;
    };
    // Each token is the exact middle of its range, for example (10 + 10) / 40 = 0.5, which is what
    // places the number straight above the knob. The sign depends on the minimum: 10 gains a plus
    // in -10..30 but not in 0..20, and 0 never does here.
    const Case cases[] = {
        { 0, 20, "10", "10" }, { -10, 30, "10", "+10" },  { -10, 30, " 10 ", "+10" }, // trimmed
        { -20, 20, "0", "0" }, { -30, 10, "-10", "-10" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.scale + juce::String (" in ") + juce::String (c.minimum) + ".." + juce::String (c.maximum));
        slider.setRange (c.minimum, c.maximum);
        slider.getProperties().set (PropertyIds::scale, c.scale);
        const auto image = renderAt (c.minimum);
        // The number is centred at y = 150 - 144.64 = 5.36. The major tick ends 136 above the
        // centre, at y = 14, so a strip of 14 rows stops just short of it.
        const auto number =
            drawtest::inkBounds (image.getClippedImage ({ 0, 0, 300, 14 }), juce::Colour (0xff808000), 30);

        // The text is not read back from the image. The same string is laid out in the same font,
        // and the width of its outline is compared with the width of the ink; a missing or extra
        // plus changes it by more than 1.5 px.
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (KeldorLookAndFeel::makeBoldFont (12.0f), c.shown, 0.0f, 0.0f);
        juce::Path text;
        glyphs.createPath (text);
        EXPECT_NEAR (number.getWidth(), text.getBounds().getWidth(), 1.5);
        EXPECT_NEAR (number.toFloat().getCentreX(), 150.0f, 1.0f);
    }
}

TEST_F (AmpKnobFixture, SameSeedSamePixelsInBothThemesAndEveryPaint)
{
    for (const bool barTop : { false, true })
    {
        SCOPED_TRACE (barTop ? "bar top" : "round");
        auto& props = slider.getProperties();
        props.set (PropertyIds::scale, "0,1,2,3,4,5,6,7,8,9,10");
        props.set (PropertyIds::barTop, barTop);
        props.set (PropertyIds::bodyColour, (int) 0xff3c0b0c);
        props.set (PropertyIds::worn, true);
        // Set again in each round because the end of the loop body changes the seed.
        props.set (PropertyIds::wearSeed, 20331);

        const auto dark = renderAt (3.7);
        // Painting must draw its random marks from the seed afresh each time; a generator that
        // carried on from the last paint would make the knob flicker on every repaint.
        EXPECT_TRUE (drawtest::samePixels (dark, renderAt (3.7)));
        {
            drawtest::ScopedTheme theme (true);
            EXPECT_TRUE (drawtest::samePixels (dark, renderAt (3.7)));
        }

        // This holds for the bar top as well: the seed places its chips even though the worn
        // property leaves that shape alone.
        props.set (PropertyIds::wearSeed, 610);
        EXPECT_FALSE (drawtest::samePixels (dark, renderAt (3.7))) << "another seed moves the chips";
    }
}

TEST_F (AmpKnobFixture, DentsTurnWithTheKnob)
{
    auto& props = slider.getProperties();
    props.set (PropertyIds::bodyColour, (int) 0xff3c0b0c);
    props.set (PropertyIds::wearSeed, 1234);

    // Zone 0 is centred 0.95 rad clockwise of the pointer and at least 0.35 x 0.115 K = 5.8 deep there.
    const float inDent = 145.0f - 0.3f - 2.5f;
    // The two values are 0.75 pi apart, so each dent probe also serves as an undamaged spot for
    // the other value.
    const float angleAt0 = startAngle, angleAt5 = 2.0f * pi;
    const auto dentAt0 = atAngle (angleAt0 + 0.95f, inDent);
    const auto dentAt5 = atAngle (angleAt5 + 0.95f, inDent);

    const auto roundAt0 = renderAt (0.0);
    const auto roundAt5 = renderAt (5.0);
    // Round, the skirt covers both points.
    for (const auto& p : { dentAt0, dentAt5 })
    {
        EXPECT_FALSE (drawtest::close (drawtest::pixel (roundAt0, p), juce::Colour (0xff808000), 30));
        EXPECT_FALSE (drawtest::close (drawtest::pixel (roundAt5, p), juce::Colour (0xff808000), 30));
    }

    // Set after the round renders, so that the dents are the one difference between the two pairs
    // of images.
    props.set (PropertyIds::worn, true);
    const auto wornAt0 = renderAt (0.0);
    const auto wornAt5 = renderAt (5.0);
    // Inside a dent only the drop shadow covers the background; elsewhere the skirt is whole.
    EXPECT_NE (drawtest::pixel (wornAt0, dentAt0), drawtest::pixel (roundAt0, dentAt0));
    EXPECT_TRUE (drawtest::close (drawtest::pixel (wornAt0, dentAt0), drawtest::pixel (wornAt5, dentAt5), 2));
    // With the knob at 0 the other probe is 0.95 + 0.75 pi = 3.31 rad clockwise of the pointer,
    // and with the knob at 5 it is 4.88 rad. A wear zone placed at either angle would break these
    // two lines.
    EXPECT_EQ (drawtest::pixel (wornAt0, dentAt5), drawtest::pixel (roundAt0, dentAt5));
    EXPECT_EQ (drawtest::pixel (wornAt5, dentAt0), drawtest::pixel (roundAt5, dentAt0));
    // The background has a brightness of 0.50, so the limit is 0.35: the spot must be clearly
    // darker than bare background, as it is under the shadow.
    EXPECT_LT (drawtest::pixel (wornAt0, dentAt0).getBrightness(),
               0.5f * juce::Colour (0xff808000).getBrightness() + 0.1f);
}

TEST_F (AmpKnobFixture, WearAndTintChangeNothingOnABarTop)
{
    auto& props = slider.getProperties();
    props.set (PropertyIds::barTop, true);
    // The seed is in place before the first render, since changing it would move the chips and
    // hide what the other two properties do.
    props.set (PropertyIds::wearSeed, 77);
    const auto plain = renderAt (6.0);

    props.set (PropertyIds::worn, true);
    props.set (PropertyIds::bodyColour, (int) 0xff3c0b0c);
    EXPECT_TRUE (drawtest::samePixels (plain, renderAt (6.0)));
}

TEST_F (AmpKnobFixture, RoundBodyColourTintsTheKnob)
{
    auto& props = slider.getProperties();
    // The point is 28 px from the centre towards the lower right, away from the pointer, which is
    // straight up at 5.
    const auto capCentre = juce::Point<float> (150.0f, 150.0f) + juce::Point<float> (20.0f, 20.0f);

    const auto grey = drawtest::pixel (renderAt (5.0), capCentre);
    EXPECT_LE (std::abs (grey.getRed() - grey.getBlue()), 3) << grey.toString();

    props.set (PropertyIds::bodyColour, (int) 0xff3c0b0c);
    const auto tinted = drawtest::pixel (renderAt (5.0), capCentre);
    // The body colour has 60 red against 11 green and 12 blue; shading may change the levels, so
    // the test asks for a lead of 10 and no exact colour.
    EXPECT_GT (tinted.getRed(), tinted.getGreen() + 10) << tinted.toString();
    EXPECT_GT (tinted.getRed(), tinted.getBlue() + 10);
}

TEST_F (AmpKnobFixture, PointerIsIvoryInkAtTheValuesAngle)
{
    // ivory ink: 0xffe9e5dc aged, about 0xffe9d9c2
    for (const bool barTop : { false, true })
        for (const double value : { 0.0, 5.0, 10.0 })
        {
            SCOPED_TRACE ((barTop ? "bar top at " : "round at ") + juce::String (value));
            slider.getProperties().set (PropertyIds::barTop, barTop);
            const auto image = renderAt (value);
            const float a = KnobGeometry::angleAt ((float) value / 10.0f, startAngle, endAngle);
            // Off the pointer's edges so that the chips stay out of the probe.
            EXPECT_TRUE (drawtest::close (drawtest::pixel (image, atAngle (a, barTop ? 110.0f : 90.0f)),
                                          juce::Colour (0xffe9d9c2), 6))
                << drawtest::pixel (image, atAngle (a, barTop ? 110.0f : 90.0f)).toString();
            // The opposite side must not match, or a mark running right across the knob would pass
            // as a pointer.
            EXPECT_FALSE (drawtest::close (drawtest::pixel (image, atAngle (a + pi, barTop ? 110.0f : 90.0f)),
                                           juce::Colour (0xffe9d9c2), 40));
        }
}
} // namespace

//==============================================================================
using drawtest::valueBoxOf;

// The slider makes its value box anew on every look-and-feel change (the audio panel switches the process default);
// the new box must still print in ink and keep the view's text colour.
TEST (KnobValueBox, SurvivesALookAndFeelChangeOnABuiltView)
{
    // In the light theme the two groups differ in text colour, 0xff8a8d95 for the amplifier and
    // 0xff4f4b45 for the header, so a rebuilt box that took the wrong one is noticed.
    drawtest::ScopedTheme theme (true);
    KeldorBassProcessor processor;
    KeldorBassView view (processor);
    KnobGroup* header[] = { &view.inputKnob, &view.compKnob, &view.outputKnob };
    KnobGroup* amp[] = { &view.driveKnob,  &view.grindKnob,    &view.bassKnob,
                         &view.trebleKnob, &view.presenceKnob, &view.scoopKnob };
    const auto driveText = valueBoxOf (view.driveKnob.slider)->getText();

    // The second round starts from boxes that were themselves rebuilt, so it shows that the
    // settings live on the slider and not just in the first box.
    for (int change = 0; change < 2; ++change)
    {
        SCOPED_TRACE ("change " + juce::String (change + 1));
        view.sendLookAndFeelChange();

        for (auto* group : amp)
        {
            // Fetched anew after each change, because the change deletes the old label and leaves
            // earlier pointers dangling.
            auto* box = valueBoxOf (group->slider);
            ASSERT_NE (box, nullptr);
            EXPECT_FLOAT_EQ (box->getFont().getHeight(), 12.5f) << "made by the window's look-and-feel";
            EXPECT_TRUE ((bool) box->getProperties()["ink"]) << group->slider.getName();
            EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xff8a8d95));
        }
        for (auto* group : header)
        {
            auto* box = valueBoxOf (group->slider);
            ASSERT_NE (box, nullptr);
            // A property that is absent converts to false, so header sliders need not carry it.
            EXPECT_FALSE ((bool) box->getProperties()["ink"]) << group->slider.getName();
            EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (0xff4f4b45));
        }
        EXPECT_EQ (valueBoxOf (view.driveKnob.slider)->getText(), driveText);
    }

    // And it prints as ink: the faceplate's texture (here plain red) shows through its glyphs.
    juce::Image layer (juce::Image::ARGB, 8, 8, true);
    layer.clear (layer.getBounds(), juce::Colour (0xffff0000));
    view.lookAndFeel.printLayer = &layer;
    view.lookAndFeel.printOwner = &view;
    view.lookAndFeel.printArea = view.getLocalBounds().toFloat();
    auto* box = valueBoxOf (view.driveKnob.slider);
    juce::Image image (juce::Image::ARGB, box->getWidth(), box->getHeight(), true);
    {
        juce::Graphics g (image);
        view.lookAndFeel.drawLabel (g, *box);
    }
    int red = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            // Plain text in 0xff8a8d95 has slightly less red than green and is not counted. The
            // alpha limit leaves out the faintest glyph edges.
            red += p.getAlpha() > 100 && p.getRed() > p.getGreen() + 100 ? 1 : 0;
        }
    EXPECT_GT (red, 20);
}
