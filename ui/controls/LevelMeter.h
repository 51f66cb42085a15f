#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The narrow vertical bar meter of the header: a level meter (bar from the bottom with a peak line) or a
    gain-reduction meter (bar hanging from the top). Fed by the view timer once per tick; message thread only. */
class LevelMeter : public juce::Component, public juce::SettableTooltipClient
{
public:
    using Breakpoints = std::array<float, 8>;

    /** Level mode, dB, above a floor of -60 dB. */
    static constexpr Breakpoints levelBreakpoints{ -48.0f, -36.0f, -24.0f, -18.0f, -12.0f, -6.0f, -3.0f, -1.0f };
    /** Gain-reduction mode, dB, above a floor of 0 dB. */
    static constexpr Breakpoints gainReductionBreakpoints{ 1.0f, 2.0f, 3.0f, 4.0f, 6.0f, 8.0f, 10.0f, 15.0f };

    /** isGainReduction false: level mode (bar from the bottom); true: gain-reduction mode (bar from the top). */
    explicit LevelMeter (bool isGainReduction);

    /** A linear amplitude in level mode, a gain reduction in dB in gain-reduction mode: moves the bar with its
        ballistics (instant rise, 0.86 per update fall), the peak hold in level mode, and repaints when what it
        draws moved. */
    void setLevel (float value);

    /** 0..1 of the meter for a value in dB: eight equal segments between the floor and the breakpoints; a value
        on a breakpoint belongs to the segment above it, anything at or above the last breakpoint gives 1. */
    static float mapToMeterPosition (float db, const Breakpoints& breakpoints, float floorDb);

    /** What paint draws of the bar and the peak line, in pixels: the bar's length (0 when too short to draw) and
        the peak line's top (-1 when not drawn). */
    struct Shape
    {
        float bar = 0.0f, peakTop = -1.0f;
        bool operator== (const Shape& other) const { return bar == other.bar && peakTop == other.peakTop; }
    };
    Shape shape() const;

    /** The bar colour for the mode and the current theme. */
    juce::Colour getBarColour() const;

    /** Track, bar and (level mode) peak line. */
    void paint (juce::Graphics& g) override;

    const bool isGainReduction;
    /** Shown bar position, 0..1 of the height. */
    float level = 0.0f;
    /** Peak-hold position, 0..1; level mode only. */
    float peak = 0.0f;
    /** Updates left before the peak starts to fall. */
    int peakHoldTicks = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
