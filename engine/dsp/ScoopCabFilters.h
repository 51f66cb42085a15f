#pragma once

#include "engine/dsp/Biquad.h"

/** The mid scoop (480 Hz peak cut of up to 10 dB) and the cabinet (6 kHz shelf of up to -15 dB) of one channel
    at the base rate, redesigned only when their smoothed control values move. */
struct ScoopCabFilters
{
    double sampleRate = 44100.0;
    float lastScoop = -1.0f;
    float lastCab = -1.0f;
    Biquad scoop;
    Biquad cab;

    /** Sets the base rate, designs both filters flat and clears their states; off the audio thread. */
    void prepare (double baseRate) noexcept;

    /** Redesigns each filter whose value moved by more than 1e-6 since its last design; scoop 0..10, cab 0..1. */
    void update (float scoopValue, float cabValue) noexcept;
};
