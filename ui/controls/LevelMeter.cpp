/*
 * Turns one value per update into a bar and, in level mode, a held peak line. setLevel brings the
 * value to dB, maps it to 0..1 through the mode's breakpoint table and applies the rise and fall.
 * It compares shape() before and after to decide on a repaint, and paint draws from the same
 * shape(), so changes too small to see cost no drawing.
 */
#include "ui/controls/LevelMeter.h"

#include "ui/look/Palette.h"

#include <algorithm>
#include <cmath>

LevelMeter::LevelMeter (bool gainReduction)
    : isGainReduction (gainReduction)
{
}

float LevelMeter::mapToMeterPosition (float db, const Breakpoints& b, float floorDb)
{
    int segment = 0;
    float lower = floorDb;

    if (!(db < b[0]))
    {
        segment = 1;
        while (segment < 8 && !(db < b[(size_t) segment]))
            ++segment;
        if (segment == 8)
            return 1.0f;
        lower = b[(size_t) segment - 1];
    }

    const float upper = b[(size_t) segment];
    // For -9 dB in level mode the segment is 5, from -12 to -6, giving (3 / 6 + 5) * 0.125 =
    // 0.6875. The max keeps values under the floor at 0.
    return (std::max (db - lower, 0.0f) / (upper - lower) + (float) segment) * 0.125f;
}

void LevelMeter::setLevel (float value)
{
    const auto before = shape();
    // Zero and negative amplitudes have no logarithm and take -100 dB, which lies under the floor
    // and maps to 0.
    const float db =
        isGainReduction ? value : (value > 0.0f ? std::max (20.0f * std::log10 (value), -100.0f) : -100.0f);
    const float target = isGainReduction ? mapToMeterPosition (db, gainReductionBreakpoints, 0.0f)
                                         : mapToMeterPosition (db, levelBreakpoints, -60.0f);

    level = target > level ? target : 0.86f * level + 0.14f * target;

    if (!isGainReduction)
    {
        // Equality counts too, so a steady level keeps renewing the hold.
        if (target >= peak)
        {
            peak = target;
            peakHoldTicks = 30;
        }
        else if (peakHoldTicks > 0)
        {
            --peakHoldTicks;
        }
        else
        {
            // A peak at full height needs 67 updates to reach 0.
            peak = std::max (peak - 0.015f, 0.0f);
        }
    }

    if (!(shape() == before))
        repaint();
}

LevelMeter::Shape LevelMeter::shape() const
{
    const float h = (float) getHeight();
    Shape s;
    const float length = std::clamp (level, 0.0f, 1.0f) * h;
    if (length > 0.5f)
        s.bar = length;
    // The line shows only when it is more than 3 pixels clear of the bar's end.
    if (!isGainReduction && peak > 0.02f && peak * h > length + 3.0f)
        s.peakTop = h - peak * h;
    return s;
}

juce::Colour LevelMeter::getBarColour() const
{
    return pick (isGainReduction ? SchemeColours::amberAccent : SchemePair{ SchemeColours::ink, juce::Colours::white });
}

void LevelMeter::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const float h = (float) getHeight();
    const auto c = getBarColour();
    const float x = w / 2.0f - 2.0f;

    g.setColour (c.withAlpha (lightMode ? 0.16f : 0.14f));
    g.fillRoundedRectangle (x, 0.0f, 4.0f, h, 2.0f);

    const auto drawn = shape();
    if (drawn.bar > 0.0f)
    {
        g.setColour (c);
        g.fillRoundedRectangle (x, isGainReduction ? 0.0f : h - drawn.bar, 4.0f, drawn.bar,
                                std::min (drawn.bar / 2.0f, 2.0f));
    }

    if (drawn.peakTop >= 0.0f)
    {
        g.setColour (c.withAlpha ((juce::uint8) 0xcc));
        g.fillRoundedRectangle (x, drawn.peakTop, 4.0f, 2.0f, 1.0f);
    }
}
