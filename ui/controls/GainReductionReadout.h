#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One tick of the gain-reduction read-out under the GR meter: displayPeak rises at once to gainReductionDb and
    falls by at most 0.4 dB per tick; the label shows it rounded to whole dB ("7 dB"), amber from 1 dB up, grey
    below. The label is touched only when its text changes. */
void updateGainReductionReadout (juce::Label& label, float& displayPeak, float gainReductionDb);
