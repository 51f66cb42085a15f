#include "ui/tuner/PitchEstimator.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int historyLength = 2048;
constexpr int windowLength = 1024;
constexpr float threshold = 0.15f;

/** The difference of the window with itself tau samples later, summed in single precision, k ascending. */
float difference (const float* x, int tau)
{
    float sum = 0.0f;
    for (int k = 0; k < windowLength; ++k)
    {
        const float diff = x[k] - x[k + tau];
        sum += diff * diff;
    }
    return sum;
}
} // namespace

std::optional<float> estimatePitch (const std::vector<float>& history, double sampleRate, std::vector<float>& scratch)
{
    if (history.size() < (size_t) historyLength)
        return std::nullopt;

    const float* x = history.data();

    float range = 0.0f;
    for (int k = 0; k < historyLength; ++k)
        range = std::max (range, std::abs (x[k]));
    if (range < 0.003f)
        return std::nullopt;

    const int tauMin = (int) (sampleRate / 520.0);
    // k + tau stays inside the history: 1023 + 1023 < 2048
    const int last = std::min ((int) (sampleRate / 28.0), windowLength - 2);

    scratch.assign ((size_t) last + 2, 0.0f);
    float* d = scratch.data();

    for (int tau = 1; tau <= last + 1; ++tau)
        d[tau] = difference (x, tau);

    d[0] = 1.0f;
    float running = 0.0f;
    for (int tau = 1; tau <= last + 1; ++tau)
    {
        running += d[tau];
        d[tau] = running > 0.0f ? (float) tau * d[tau] / running : 1.0f;
    }

    int tau = std::max (2, tauMin);
    while (tau <= last && !(d[tau] < threshold))
        ++tau;
    if (tau > last)
        return std::nullopt;

    while (tau + 1 <= last && d[tau] > d[tau + 1])
        ++tau;

    // Still falling at the end of the range: the minimum lies beyond it, so this lag is not the period.
    if (tau == last && !(d[last + 1] > d[last]))
        return std::nullopt;

    // The normalised curve is skewed around its dip, and on a lag grid of a dozen lags per period its parabola
    // lands short of the period; the raw difference at the same lags is nearly symmetric there.
    const float a = difference (x, tau - 1), b = difference (x, tau), c = difference (x, tau + 1);
    const float den = a - 2.0f * b + c;
    float delta = 0.0f;
    if (std::abs (den) > 1.0e-9f)
    {
        delta = 0.5f * (a - c) / den;
        // Near a half-lag period the raw minimum may be the neighbour lag, so the vertex may pass the midpoint;
        // one outside the three lags fits nothing, and one more than half a lag outside the range searched
        // belongs to a period the range does not hold.
        const float lowest = (float) std::max (2, tauMin) - 0.5f, highest = (float) last + 0.5f;
        if (!(std::abs (delta) < 1.0f) || (float) tau + delta < lowest || (float) tau + delta > highest)
            return std::nullopt;
    }

    const float lag = (float) tau + delta;
    const auto f = (float) (sampleRate / (double) lag);
    if (!(f > 25.0f && f < 600.0f))
        return std::nullopt;
    return f;
}
