#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One of the tuner bar's flat and sharp arrows: a triangle 18 x 22 centred in box, amber when lit. */
void drawTuneArrow (juce::Graphics& g, juce::Rectangle<int> box, bool pointsLeft, bool lit);

/** The part of area the tuner display draws into, with a margin for anti-aliasing and the panel's highlight: all a
    new reading can change. */
juce::Rectangle<int> tunerDisplayBounds (juce::Rectangle<int> area);
