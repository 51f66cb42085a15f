/*
 * Runs an amplifier model one sample at a time: five filter sections, a drive gain into a clipper,
 * seven more sections, then a dry/wet blend and output gain. The filters are designed for four
 * times the base rate given to prepare. An update must follow prepare before samples are
 * processed, and later updates redesign only what a changed knob affects.
 */
#include "engine/dsp/AmpChain.h"

#include "engine/dsp/SameBits.h"

#include <algorithm>

namespace
{
// Anchors a, b, c, d of the four tone curves (the centre anchor is always 0 dB).
struct ToneCurve
{
    double a, b, c, d;
};

constexpr ToneCurve presenceLowCurve{ -15.7188, -4.67007, 0.628852, 2.10747 };
constexpr ToneCurve bassCurve{ -18.8088, -5.89643, 3.57945, 11.6948 };
constexpr ToneCurve trebleCurve{ -20.6369, -5.29045, 3.72484, 17.6405 };
constexpr ToneCurve presenceHighCurve{ 0.460476, -3.3769, 7.11769, 4.37345 };

double curveAt (const ToneCurve& curve, double x) noexcept
{
    return evaluateToneCurve (curve.a, curve.b, curve.c, curve.d, x);
}

double knobPosition (float knob) noexcept
{
    return std::clamp ((double) knob / 10.0, 0.0, 1.0);
}
} // namespace

// Catmull-Rom spline through a, b, 0, c, d at x = 0, 0.25, 0.5, 0.75, 1. The outer two knots
// extend the ends in a straight line, so the end segments have four points too.
double evaluateToneCurve (double a, double b, double c, double d, double x) noexcept
{
    const double knots[7] = { 2.0 * a - b, a, b, 0.0, c, d, 2.0 * d - c };

    const double t = std::clamp (x, 0.0, 1.0) * 4.0;
    // At x = 1, t is 4; holding seg at 3 keeps p3 inside the array, and u = 1 then gives exactly
    // d.
    const int seg = std::min ((int) t, 3);
    const double u = t - seg;
    const double u2 = u * u;
    const double u3 = u2 * u;

    const double p0 = knots[seg];
    const double p1 = knots[seg + 1];
    const double p2 = knots[seg + 2];
    const double p3 = knots[seg + 3];

    return 0.5 * (2.0 * p1 + (p2 - p0) * u + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * u2 +
                  (3.0 * p1 - p0 - 3.0 * p2 + p3) * u3);
}

// The two slopes meet at 6 for b = 5, and 10 still maps to 10.
float applyBassTaper (float b) noexcept
{
    if (b <= 5.0f)
        return 1.2f * b;
    return 6.0f + 0.8f * (b - 5.0f);
}

void AmpChain::prepare (double baseRate) noexcept
{
    sampleRate = 4.0 * baseRate;
    // No real rate equals 0, so the next update designs every section.
    designedRate = 0.0;
    reset();
}

void AmpChain::reset() noexcept
{
    for (auto& section : sections)
        section.reset();
}

void AmpChain::update (const AmpSettings& settings) noexcept
{
    const double sr = sampleRate;
    const bool all = designedRate != sr;
    const auto moved = [&] (float AmpSettings::*knob) { return all || !sameBits (settings.*knob, designedFor.*knob); };

    if (all)
    {
        sections[0].setHighPass (sr, 18.0, 0.707);
        sections[1].setLowShelf (sr, 18.6984, -22.128, 0.926218);
        sections[2].setPeak (sr, 724.074, 2.69931, -32.5699);
        sections[3].setPeak (sr, 1829.68, 0.141794, 23.9993);
        sections[5].setLowShelf (sr, 205.943, 27.1534, 1.14313);
        sections[6].setPeak (sr, 2489.56, 0.0965992, 23.9999);
        sections[7].setLowPass (sr, 4815.53, 0.719942);
        sections[8].setLowPass (sr, 4815.53, 0.719505);
        // runChains bypasses the clipper for small samples only while this exponent is at least
        // 19.
        clipExponent = 19.119f;
        clipRoot = (float) (1.0 / 19.119);
        level = (float) std::pow (10.0, -41.6673 / 20.0);
    }

    if (moved (&AmpSettings::presence))
    {
        // One knob moves two shelves, section 4 before the clipper and section 11 after it.
        const double tP = knobPosition (settings.presence);
        sections[4].setHighShelf (sr, 479.44, curveAt (presenceLowCurve, tP), 0.617193);
        sections[11].setHighShelf (sr, 5928.98, curveAt (presenceHighCurve, tP), 0.30217);
    }

    if (moved (&AmpSettings::bass))
        sections[9].setLowShelf (sr, 171.793, curveAt (bassCurve, knobPosition (settings.bass)), 0.399486);

    if (moved (&AmpSettings::treble))
        sections[10].setHighShelf (sr, 1938.72, curveAt (trebleCurve, knobPosition (settings.treble)), 0.482857);

    if (moved (&AmpSettings::drive))
    {
        const double d = knobPosition (settings.drive);
        // The gain runs from about 0.72 at drive 0 to about 13 at 10.
        driveGain = (float) ((17.222 * std::pow (d, 1.87802) + 1.0) * std::pow (10.0, -0.14482));
    }

    if (moved (&AmpSettings::blend))
        mix = std::clamp (settings.blend / 10.0f, 0.0f, 1.0f);

    // Each knob step is 4 dB around 5: 5 gives unity, 10 gives a factor of 10.
    if (moved (&AmpSettings::output))
        outputGain = std::pow (10.0f, (settings.output - 5.0f) * 4.0f * 0.05f);

    // Stored last, because moved compares against both throughout the function.
    designedRate = sr;
    designedFor = settings;
}

float AmpChain::processSample (float x) noexcept
{
    float y = x;

    for (int i = 0; i < 5; ++i)
        y = sections[i].processSample (y);

    y = clip (y * driveGain);

    // runChains splits the sections at the same point through its own index tables, so a change of
    // order here must be made there too.
    for (int i = 5; i < 12; ++i)
        y = sections[i].processSample (y);

    return ((1.0f - mix) * x + (y * level) * mix) * outputGain;
}
