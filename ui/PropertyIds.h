#pragma once

#include <juce_core/juce_core.h>

/** Keys of the component properties through which the view tells the look-and-feel how to draw a control.
    The keys "smallText", "fillUnderText", "modified" and "ink" are passed as text and have no object here. */
namespace PropertyIds
{
/** ARGB colour (as a signed int) of a flat knob's value arc; white when absent. */
extern const juce::Identifier accent;
/** True: the knob is drawn in the flat arc style. */
extern const juce::Identifier flat;
/** ARGB colour (as a signed int) tinting the knurled knob's body; untinted when absent. */
extern const juce::Identifier bodyColour;
/** True: a flat knob's value arc starts at 0 when the range spans 0. */
extern const juce::Identifier bipolar;
/** Comma-separated tick labels around an amplifier knob; empty gives no ticks. */
extern const juce::Identifier scale;
/** Seed of a knob's fixed chips and wear pattern; 1 when absent. */
extern const juce::Identifier wearSeed;
/** True: the bar-top knob instead of the knurled one. */
extern const juce::Identifier barTop;
/** True: wear marks on the knurled knob. */
extern const juce::Identifier worn;
} // namespace PropertyIds
