/*
 * Tests the level meter and the gain-reduction readout through the state they keep between
 * updates. A meter maps each new value onto a position from 0 to 1, moves its bar and peak towards
 * it and then paints from those two numbers, so the tests check the mapping, the movement over
 * many updates and the pixels separately. The readout keeps its held value in a variable of the
 * caller and touches the label when the rounded text changes. Expected values depend on the number
 * of updates made before, so steps cannot be reordered.
 */
#include "ui/controls/LevelMeter.h"
#include "tests/ui/DrawingTestHelpers.h"
#include "tests/ui/UiTestHelpers.h"
#include "ui/controls/GainReductionReadout.h"
#include "ui/settings/Settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A rising bar jumps straight to its target, so one update of a new meter gives the mapped
// position without any smoothing.
float positionAfterOneUpdate (bool gainReduction, float value)
{
    LevelMeter meter (gainReduction);
    meter.setLevel (value);
    return meter.level;
}
} // namespace

TEST (LevelMeter, MapsLevelsAndGainReductionOntoItsEightSegments)
{
    struct Case
    {
        bool gainReduction;
        float value;
        float position;
    };
    // Each of the eight segments takes 1/8 of the height, with linear interpolation in dB inside
    // it. An amplitude of 0.5 is -6.02 dB, just under the breakpoint at -6, hence 0.7496 and not
    // 0.75. Zero and negative amplitudes have no logarithm and must still give 0.
    const Case cases[] = {
        // level mode: linear amplitudes
        { false, 1.0f, 1.0f },
        { false, 4.0f, 1.0f },
        { false, 0.8913f, 1.0f }, // -1.0 dBFS
        { false, 0.5f, 0.7496f },
        { false, 0.1f, 0.4583f },
        { false, 0.01f, 0.2083f },
        { false, 0.001f, 0.0f }, // -60 dB
        { false, 1.0e-5f, 0.0f },
        { false, 0.0f, 0.0f },
        { false, -0.5f, 0.0f },
        // gain-reduction mode: dB
        { true, 0.0f, 0.0f },
        { true, 0.5f, 0.0625f },
        { true, 1.0f, 0.125f },
        { true, 2.5f, 0.3125f },
        { true, 12.0f, 0.925f },
        { true, 15.0f, 1.0f },
        { true, 40.0f, 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (positionAfterOneUpdate (c.gainReduction, c.value), c.position, 1.0e-4f)
            << (c.gainReduction ? "GR " : "level ") << c.value;

    // a value on a breakpoint belongs to the segment above it
    EXPECT_FLOAT_EQ (LevelMeter::mapToMeterPosition (-6.0f, LevelMeter::levelBreakpoints, -60.0f), 0.75f);
    EXPECT_FLOAT_EQ (LevelMeter::mapToMeterPosition (-48.0f, LevelMeter::levelBreakpoints, -60.0f), 0.125f);
    EXPECT_FLOAT_EQ (LevelMeter::mapToMeterPosition (-1.0f, LevelMeter::levelBreakpoints, -60.0f), 1.0f);
    EXPECT_FLOAT_EQ (LevelMeter::mapToMeterPosition (8.0f, LevelMeter::gainReductionBreakpoints, 0.0f), 0.75f);
    // any ascending table of eight, with its own floor
    const LevelMeter::Breakpoints tens{ 10, 20, 30, 40, 50, 60, 70, 80 };
    // The floor is the lower end of the first segment: 5 is half of 0..10, giving 0.5 / 8 =
    // 0.0625. 75 is halfway through the eighth, giving 7.5 / 8 = 0.9375.
    EXPECT_FLOAT_EQ (LevelMeter::mapToMeterPosition (5.0f, tens, 0.0f), 0.0625f);
    EXPECT_FLOAT_EQ (LevelMeter::mapToMeterPosition (75.0f, tens, 0.0f), 0.9375f);
    EXPECT_FLOAT_EQ (LevelMeter::mapToMeterPosition (-5.0f, tens, 0.0f), 0.0f);
}

TEST (LevelMeter, BarRisesAtOnceAndFallsWhileThePeakHoldsThirtyUpdatesThenSinks)
{
    LevelMeter meter (false);
    meter.setLevel (1.0f);
    EXPECT_FLOAT_EQ (meter.level, 1.0f);
    EXPECT_FLOAT_EQ (meter.peak, 1.0f);

    // A falling bar keeps 0.86 of its distance to the target at each update, so towards 0 it
    // follows powers of 0.86. The peak stays for 30 updates and then drops 0.015 each time,
    // reaching 0.55 at the sixtieth.
    for (int tick = 1; tick <= 60; ++tick)
    {
        meter.setLevel (0.0f);
        EXPECT_NEAR (meter.level, std::pow (0.86f, (float) tick), 1.0e-5f) << tick;
        const float expectedPeak = tick <= 30 ? 1.0f : 1.0f - 0.015f * (float) (tick - 30);
        EXPECT_NEAR (meter.peak, expectedPeak, 1.0e-5f) << tick;
    }

    // a lower value falls towards itself; a higher one rises at once and holds the peak again
    meter.setLevel (0.1f); // 0.4583
    EXPECT_NEAR (meter.level, 0.4583f, 1.0e-4f);
    meter.setLevel (0.01f); // 0.2083
    EXPECT_NEAR (meter.level, 0.86f * 0.4583f + 0.14f * 0.2083f, 1.0e-4f);
    // The peak has sunk to 0.52 by now, so 0.7496 exceeds it and starts a full hold of 30 updates.
    meter.setLevel (0.5f);
    EXPECT_NEAR (meter.peak, 0.7496f, 1.0e-4f);
    EXPECT_EQ (meter.peakHoldTicks, 30);

    // the peak sinks to 0 and no further
    for (int tick = 0; tick < 200; ++tick)
        meter.setLevel (0.0f);
    EXPECT_EQ (meter.peak, 0.0f);

    // In this mode the bar falls at the same rate, but no peak is recorded and no hold starts.
    LevelMeter gainReduction (true);
    gainReduction.setLevel (15.0f);
    gainReduction.setLevel (0.0f);
    EXPECT_NEAR (gainReduction.level, 0.86f, 1.0e-6f);
    EXPECT_EQ (gainReduction.peak, 0.0f);
    EXPECT_EQ (gainReduction.peakHoldTicks, 0);
}

TEST (LevelMeter, DrawsTrackBarAndPeakLineInTheThemesColours)
{
    // A 12 x 66 meter on an opaque grey; column 6 runs through the 4 px wide track (x 4 to 8).
    const juce::Colour ground (0xff808080);
    struct Case
    {
        const char* what;
        bool light, gainReduction;
        float level, peak;
        float barTop, barBottom; // the bar's extent in pixels; equal for none
        int peakRow;             // a row fully covered by the peak line, or -1
        juce::uint32 barColour;
    };
    // Half of 66 px puts the bar's edge at 33. A peak of 0.9 lies 6.6 px from the top, making row
    // 7 the one to check. The limits are approached closely: 0.007 * 66 = 0.46 px of bar, and a
    // peak 0.04 * 66 = 2.64 px above it. The third case has a peak of 0.9 that must not show in
    // gain-reduction mode.
    const Case cases[] = {
        { "level, dark", false, false, 0.5f, 0.9f, 33, 66, 7, 0xffffffff },
        { "level, light", true, false, 0.5f, 0.9f, 33, 66, 7, 0xff1a1917 },
        { "GR hangs from the top, dark", false, true, 0.5f, 0.9f, 0, 33, -1, 0xffffb547 },
        { "GR, light", true, true, 0.5f, 0.0f, 0, 33, -1, 0xffd4820a },
        { "a bar under half a pixel is not drawn", false, false, 0.007f, 0.0f, 0, 0, -1, 0xffffffff },
        { "a peak within 3 px above the bar is not drawn", false, false, 0.5f, 0.54f, 33, 66, -1, 0xffffffff },
        { "a peak of 0.02 or less is not drawn", false, false, 0.0f, 0.02f, 0, 0, -1, 0xffffffff },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        drawtest::ScopedTheme theme (c.light);
        LevelMeter meter (c.gainReduction);
        meter.setBounds (0, 0, 12, 66);
        // Set directly, because setLevel would map the value and apply the fall and hold.
        meter.level = c.level;
        meter.peak = c.peak;

        const auto image = drawtest::renderOver (meter, ground);
        const auto bar = juce::Colour (c.barColour);
        // The track is a faint layer of the bar's own colour, and the peak line in turn lies over
        // the track, so the expected colours are blended in that order.
        const auto track = ground.overlaidWith (bar.withAlpha (c.light ? 0.16f : 0.14f));
        const auto peakLine = track.overlaidWith (bar.withAlpha ((juce::uint8) 0xcc));
        for (int y = 2; y < 64; ++y)
        {
            const float top = (float) y, bottom = (float) y + 1.0f;
            const bool hasBar = c.barBottom > c.barTop;
            juce::Colour expected;
            // Rows near an edge are skipped, as their colour depends on partial coverage. With the
            // bar at 33 to 66, rows 35 to 63 must be solid and rows up to 31 must be track, apart
            // from the peak row and its two neighbours.
            if (hasBar && top >= c.barTop + 2.0f && bottom <= c.barBottom - 2.0f)
                expected = bar;
            else if (y == c.peakRow)
                expected = peakLine;
            else if ((!hasBar || bottom <= c.barTop - 1.0f || top >= c.barBottom + 1.0f) &&
                     (c.peakRow < 0 || std::abs (y - c.peakRow) > 1))
                expected = track;
            else
                continue; // an anti-aliased edge
            const auto got = image.getPixelAt (6, y);
            EXPECT_LE (std::abs (got.getRed() - expected.getRed()) + std::abs (got.getGreen() - expected.getGreen()) +
                           std::abs (got.getBlue() - expected.getBlue()),
                       6)
                << "row " << y << " got " << got.toDisplayString (true) << " want " << expected.toDisplayString (true);
        }
        // outside the 4 px track nothing is drawn
        EXPECT_EQ (image.getPixelAt (1, 40), ground);
        EXPECT_EQ (image.getPixelAt (10, 40), ground);
    }
}

TEST (GainReductionReadout, HoldsTheValueAndColoursTheTextOnlyWhenItChanges)
{
    drawtest::ScopedTheme theme (false);
    juce::Label label;
    label.setText ("0 dB", juce::dontSendNotification);
    float held = 0.0f;

    struct Step
    {
        float gainReduction;
        float held;
        const char* text;
    };
    // halves round to even; the held value falls by 0.4 dB per tick
    const Step steps[] = {
        { 0.5f, 0.5f, "0 dB" }, { 1.5f, 1.5f, "2 dB" }, { 2.5f, 2.5f, "2 dB" }, { 7.0f, 7.0f, "7 dB" },
        { 0.0f, 6.6f, "7 dB" }, { 6.8f, 6.8f, "7 dB" }, { 3.0f, 6.4f, "6 dB" }, { 6.2f, 6.2f, "6 dB" },
    };
    for (const auto& s : steps)
    {
        updateGainReductionReadout (label, held, s.gainReduction);
        EXPECT_NEAR (held, s.held, 1.0e-5f) << s.gainReduction;
        EXPECT_EQ (label.getText(), s.text) << s.gainReduction;
    }
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffffb547));

    // a burst of 10 dB that has ended takes 25 ticks to fall to 0
    updateGainReductionReadout (label, held, 10.0f);
    int ticks = 0;
    // Repeated subtraction of 0.4 can leave a tiny remainder, which the threshold keeps from
    // counting as a further tick. The limit of 100 ends the loop if the value never falls.
    while (held > 1.0e-4f && ticks < 100)
    {
        updateGainReductionReadout (label, held, 0.0f);
        ++ticks;
    }
    EXPECT_EQ (ticks, 25);
    EXPECT_EQ (label.getText(), "0 dB");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff8a8d95));

    // the colour is set with a new text only: a colour set from outside stays while the text stays
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    // 0.2 rounds to the \"0 dB\" already shown, so the label is left alone.
    updateGainReductionReadout (label, held, 0.2f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::red);

    // The readout does not follow a theme change by itself; the new colour arrives with the next
    // text, here \"3 dB\".
    lightMode = true;
    updateGainReductionReadout (label, held, 3.0f);
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xffd4820a));
    // From 3.0 the text reaches \"0 dB\" at the seventh update, when 0.2 is left, and that change
    // brings the light theme's idle colour.
    for (int i = 0; i < 10; ++i)
        updateGainReductionReadout (label, held, 0.0f);
    EXPECT_EQ (label.getText(), "0 dB");
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff4f4b45));
}
