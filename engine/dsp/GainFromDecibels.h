#pragma once

#include "engine/dsp/SameBits.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** juce::Decibels::decibelsToGain of the value last asked for, computed again only when the value moves: a held
    gain costs no power per sub-block. */
struct GainFromDecibels
{
    float decibels = 0.0f;
    float gain = 1.0f;

    float operator() (float newDecibels) noexcept
    {
        if (!sameBits (newDecibels, decibels))
        {
            decibels = newDecibels;
            gain = juce::Decibels::decibelsToGain (newDecibels);
        }
        return gain;
    }
};
