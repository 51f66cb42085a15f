#pragma once

#include "engine/dsp/Biquad.h"

#include <cmath>

/** Knob settings of one amplifier design, all in knob units 0..10; bass already tapered, output 5 = unity.
    The processor keeps blend and output at their defaults. */
struct AmpSettings
{
    float drive = 0.0f;
    float presence = 5.0f;
    float bass = 5.0f;
    float treble = 5.0f;
    float blend = 10.0f;
    float output = 5.0f;
};

/** A tone curve in dB: Catmull-Rom through a, b, 0, c, d at knob positions 0, 0.25, 0.5, 0.75, 1 (x in 0..1). */
double evaluateToneCurve (double a, double b, double c, double d, double x) noexcept;

/** The bass knob's taper: 0..5 onto 0..6, 5..10 onto 6..10. */
float applyBassTaper (float b) noexcept;

/** The amplifier voicing of one channel at the oversampled rate: five sections, drive into a smooth symmetric
    clipper, seven more sections, the voiced level and a wet/dry mix. */
struct AmpChain
{
    double sampleRate = 44100.0;
    Biquad sections[12];
    float driveGain = 1.0f;
    float clipExponent = 2.0f;
    float clipRoot = 0.5f;
    float level = 1.0f;
    float mix = 1.0f;
    float outputGain = 1.0f;

    // What the present design was made for; a rate of 0 means not designed yet.
    double designedRate = 0.0;
    AmpSettings designedFor;

    /** Sets the design rate to 4 x the base rate and clears the section states; off the audio thread. */
    void prepare (double baseRate) noexcept;

    /** Designs the twelve sections and sets the gains; the section states are kept. Only what a changed setting
        (or rate) moves is computed again: the rest already holds exactly what a full design would give. */
    void update (const AmpSettings& settings) noexcept;

    /** Processes one sample at the oversampled rate. */
    float processSample (float x) noexcept;

    /** Clears the states of the twelve sections. */
    void reset() noexcept;

    /** The clipper y / (1 + |y|^p)^(1/p); where |y|^p would overflow (|y| above about 103.6 for p = 19.119)
        the limit, 1 with the sign of y, is returned instead of the 0 the formula would give. */
    float clip (float y) const noexcept
    {
        const float power = std::pow (std::abs (y), clipExponent);
        if (std::isinf (power))
            return std::copysign (1.0f, y);
        return y / std::pow (1.0f + power, clipRoot);
    }
};
