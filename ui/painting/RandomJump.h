#pragma once

#include <juce_core/juce_core.h>

/** A generator in the state that juce::Random (seed) reaches after the given number of draws (each nextInt,
    nextFloat or nextBool is one), found without drawing them: a part of a picture can start its stream where a
    serial walk would be when it gets there. */
juce::Random randomAfterDraws (juce::int64 seed, juce::uint64 draws);
