/*
 * Turns filter settings into the five coefficients that Biquad::processSample runs with. Each
 * design method clamps the frequency into an angle, forms six raw coefficients and hands them to
 * one helper, which scales them and writes them to the section. Only reset touches the states. The
 * divisions need q, slope and the sample rate above zero.
 */
#include "engine/dsp/Biquad.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;

struct Angle
{
    double cosW;
    double sinW;
};

Angle designAngle (double sampleRate, double frequency) noexcept
{
    double f = frequency;

    // At 44100 Hz the ceiling is 19845 Hz. Staying below half the rate keeps sinW, and so alpha,
    // above zero, which stable poles need.
    if (f > 0.45 * sampleRate)
        f = 0.45 * sampleRate;
    else if (f < 5.0)
        f = 5.0;

    const double w0 = f / sampleRate * twoPi;
    return { std::cos (w0), std::sin (w0) };
}

// a0 is divided out and dropped; the states are left alone.
void setNormalised (Biquad& f, double a0, double b0, double b1, double b2, double a1, double a2) noexcept
{
    f.b0 = b0 / a0;
    f.b1 = b1 / a0;
    f.b2 = b2 / a0;
    f.a1 = a1 / a0;
    f.a2 = a2 / a0;
}

double shelfAlpha (double sinW, double A, double slope) noexcept
{
    // A slope above 0 and up to 1 keeps the radicand at 2 or more; at slope 1 the gain drops out.
    return sinW / 2.0 * std::sqrt ((A + 1.0 / A) * (1.0 / slope - 1.0) + 2.0);
}
} // namespace

void Biquad::reset() noexcept
{
    s1 = 0.0;
    s2 = 0.0;
}

void Biquad::setLowPass (double sampleRate, double frequency, double q) noexcept
{
    const auto [cosW, sinW] = designAngle (sampleRate, frequency);
    const double alpha = sinW / (2.0 * q);

    setNormalised (*this, 1.0 + alpha, (1.0 - cosW) / 2.0, 1.0 - cosW, (1.0 - cosW) / 2.0, -2.0 * cosW, 1.0 - alpha);
}

void Biquad::setHighPass (double sampleRate, double frequency, double q) noexcept
{
    const auto [cosW, sinW] = designAngle (sampleRate, frequency);
    const double alpha = sinW / (2.0 * q);

    setNormalised (*this, 1.0 + alpha, (1.0 + cosW) / 2.0, -(1.0 + cosW), (1.0 + cosW) / 2.0, -2.0 * cosW, 1.0 - alpha);
}

void Biquad::setPeak (double sampleRate, double frequency, double q, double gainDb) noexcept
{
    const auto [cosW, sinW] = designAngle (sampleRate, frequency);
    // A is the square root of the linear gain: +6 dB gives A = 1.413 and 1.995 at the centre. At 0
    // dB A is exactly 1, so numerator and denominator match as passesThrough tests.
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = sinW / (2.0 * q);

    setNormalised (*this, 1.0 + alpha / A, 1.0 + alpha * A, -2.0 * cosW, 1.0 - alpha * A, -2.0 * cosW, 1.0 - alpha / A);
}

void Biquad::setLowShelf (double sampleRate, double frequency, double gainDb, double slope) noexcept
{
    const auto [cosW, sinW] = designAngle (sampleRate, frequency);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double k = 2.0 * std::sqrt (A) * shelfAlpha (sinW, A, slope);

    const double a0 = (A + 1.0) + (A - 1.0) * cosW + k;
    const double nb0 = A * ((A + 1.0) - (A - 1.0) * cosW + k);
    const double nb1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * cosW);
    const double nb2 = A * ((A + 1.0) - (A - 1.0) * cosW - k);
    const double na1 = -2.0 * ((A - 1.0) + (A + 1.0) * cosW);
    const double na2 = (A + 1.0) + (A - 1.0) * cosW - k;
    setNormalised (*this, a0, nb0, nb1, nb2, na1, na2);
}

void Biquad::setHighShelf (double sampleRate, double frequency, double gainDb, double slope) noexcept
{
    const auto [cosW, sinW] = designAngle (sampleRate, frequency);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double k = 2.0 * std::sqrt (A) * shelfAlpha (sinW, A, slope);

    // The low shelf mirrored: cosW and both middle coefficients change sign, so the gain A * A
    // lands at half the rate and DC stays at 1.
    const double a0 = (A + 1.0) - (A - 1.0) * cosW + k;
    const double nb0 = A * ((A + 1.0) + (A - 1.0) * cosW + k);
    const double nb1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * cosW);
    const double nb2 = A * ((A + 1.0) + (A - 1.0) * cosW - k);
    const double na1 = 2.0 * ((A - 1.0) - (A + 1.0) * cosW);
    const double na2 = (A + 1.0) - (A - 1.0) * cosW - k;
    setNormalised (*this, a0, nb0, nb1, nb2, na1, na2);
}
