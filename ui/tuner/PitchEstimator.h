#pragma once

#include <optional>
#include <vector>

/** The tuner's pitch estimate of the tuner history: a difference function over 1024 samples with
    cumulative-mean normalisation, the first dip below 0.15 followed down to its minimum, and a parabola through
    the raw difference at that lag and its two neighbours. history must hold at least 2048 samples, oldest
    first, at sampleRate (about 6000 Hz); scratch is the working array, sized here and kept between calls. No
    estimate for a history peaking below 0.003, for no dip, for a dip the lag range cannot place (still falling
    at the last lag, or a vertex outside the three lags or more than half a lag beyond the range) and for a
    result outside 25..600 Hz. */
std::optional<float> estimatePitch (const std::vector<float>& history, double sampleRate, std::vector<float>& scratch);
