#pragma once

// The response a designed section should have, from the analogue prototype of its cookbook design taken through
// the bilinear transform with the frequency warped onto f0: computed without the section's coefficients.

#include "tests/TestSignals.h"

#include <complex>

namespace testsignals
{
enum class SectionShape
{
    lowPass,
    highPass,
    peak,
    lowShelf,
    highShelf
};

/** One section as a voicing table gives it: shape, f0 in Hz, Q (or shelf slope) and gain in dB. */
struct SectionDesign
{
    SectionShape shape;
    double frequency, qOrSlope, gainDb;
};

/** Gain in dB at frequency f of the prototype of s, designed at sampleRate. */
inline double prototypeDb (const SectionDesign& s, double sampleRate, double f)
{
    const std::complex<double> p (0.0, std::tan (pi * f / sampleRate) / std::tan (pi * s.frequency / sampleRate));
    const double A = std::pow (10.0, s.gainDb / 40.0);
    const double q = s.qOrSlope;
    const double shelfRoot = std::sqrt (A) * std::sqrt ((A + 1.0 / A) * (1.0 / q - 1.0) + 2.0);
    std::complex<double> h;

    switch (s.shape)
    {
    case SectionShape::lowPass:
        h = 1.0 / (p * p + p / q + 1.0);
        break;
    case SectionShape::highPass:
        h = p * p / (p * p + p / q + 1.0);
        break;
    case SectionShape::peak:
        h = (p * p + p * (A / q) + 1.0) / (p * p + p / (A * q) + 1.0);
        break;
    case SectionShape::lowShelf:
        h = A * (p * p + shelfRoot * p + A) / (A * p * p + shelfRoot * p + 1.0);
        break;
    case SectionShape::highShelf:
        h = A * (A * p * p + shelfRoot * p + 1.0) / (p * p + shelfRoot * p + A);
        break;
    }
    return toDb (std::abs (h));
}
} // namespace testsignals
