#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The largest editor scale, at most scale and within 0.7 .. 2.0, at which the 690 x 596 view fits the area; 0.7
    when not even that fits, scale itself when the area is empty (no display known). */
float fitScaleToArea (float scale, juce::Rectangle<int> area);

/** The usable area of the display under the mouse (else the main display); empty when no display is known. */
juce::Rectangle<int> usableDisplayArea();
