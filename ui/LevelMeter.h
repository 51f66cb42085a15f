#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The narrow vertical bar meter of the header. Stand-in: an empty frame until the meter's mapping, ballistics
    and bar drawing exist. */
class LevelMeter : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** isGainReduction false: level mode (bar from the bottom); true: gain-reduction mode (bar from the top). */
    explicit LevelMeter (bool isGainReduction);

    /** Draws the stand-in frame. */
    void paint (juce::Graphics& g) override;

    const bool isGainReduction;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
