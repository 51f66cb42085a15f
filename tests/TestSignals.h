#pragma once

// Signal generators and level measurements shared by the DSP tests.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace testsignals
{
constexpr double pi = 3.14159265358979323846;

/** A sine of the given frequency in Hz, starting at phase 0. */
inline std::vector<float> sine (double frequency, double sampleRate, int numSamples, float amplitude = 1.0f)
{
    std::vector<float> s ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
        s[(size_t) n] = (float) (amplitude * std::sin (2.0 * pi * frequency * n / sampleRate));
    return s;
}

/** A square wave of constant magnitude (+amplitude for the first half period, then -amplitude). */
inline std::vector<float> square (double frequency, double sampleRate, int numSamples, float amplitude = 1.0f)
{
    std::vector<float> s ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
        s[(size_t) n] = std::fmod (frequency * n / sampleRate, 1.0) < 0.5 ? amplitude : -amplitude;
    return s;
}

/** One sample of the given amplitude followed by zeros. */
inline std::vector<float> impulse (int numSamples, float amplitude = 1.0f)
{
    std::vector<float> s ((size_t) numSamples, 0.0f);
    if (numSamples > 0)
        s[0] = amplitude;
    return s;
}

/** Uniform white noise in [-amplitude, amplitude] from a fixed seed (xorshift32). */
inline std::vector<float> noise (int numSamples, float amplitude = 1.0f, uint32_t seed = 0x9e3779b9u)
{
    std::vector<float> s ((size_t) numSamples);
    uint32_t state = seed != 0 ? seed : 1u;
    for (auto& v : s)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        v = amplitude * (float) ((double) state / 2147483648.0 - 1.0);
    }
    return s;
}

/** A plucked string (Karplus-Strong): a noise burst one period long, averaged round a delay line. */
inline std::vector<float> pluck (double frequency, double sampleRate, int numSamples, float amplitude = 1.0f,
                                 uint32_t seed = 0x2545f491u)
{
    const int period = std::max (2, (int) std::lround (sampleRate / frequency));
    std::vector<float> line = noise (period, amplitude, seed);
    std::vector<float> s ((size_t) numSamples);
    for (int n = 0; n < numSamples; ++n)
    {
        const auto i = (size_t) (n % period);
        const auto next = (size_t) ((n + 1) % period);
        s[(size_t) n] = line[i];
        line[i] = 0.996f * 0.5f * (line[i] + line[next]);
    }
    return s;
}

/** A plucked string whose loop is tuned to a fractional period: Karplus-Strong with a two-point average
    (half a sample) and a first-order all-pass for the rest of the fraction. A softened noise burst one period
    long excites it; decay is the loop's gain per second, and the upper harmonics fade faster. */
inline std::vector<float> tunedPluck (double frequency, double rate, int numSamples, double decay, float amplitude,
                                      uint32_t seed)
{
    const double period = rate / frequency;
    const int whole = (int) std::floor (period - 0.6);
    const double fraction = period - whole - 0.5;
    const double a = (1.0 - fraction) / (1.0 + fraction);
    const double gain = std::pow (decay, 1.0 / frequency);

    const auto burst = noise ((int) period, 1.0f, seed);
    std::vector<double> y ((size_t) numSamples, 0.0);
    double soft = 0.0, uPrevious = 0.0, vPrevious = 0.0, peak = 0.0;
    for (int n = 0; n < numSamples; ++n)
    {
        const double u = n > whole ? 0.5 * (y[(size_t) (n - whole)] + y[(size_t) (n - whole - 1)]) : 0.0;
        const double v = a * u + uPrevious - a * vPrevious;
        uPrevious = u;
        vPrevious = v;
        double excitation = 0.0;
        if (n < (int) burst.size())
        {
            soft += 0.3 * (burst[(size_t) n] - soft);
            excitation = soft;
        }
        y[(size_t) n] = excitation + gain * v;
        peak = std::max (peak, std::abs (y[(size_t) n]));
    }
    std::vector<float> out ((size_t) numSamples);
    for (size_t n = 0; n < out.size(); ++n)
        out[n] = (float) (amplitude * y[n] / peak);
    return out;
}

/** A bass line of plucked notes (E1, A1, D2, G2, C2, G1 in turn), each noteSeconds long from a pick-like burst. */
inline std::vector<float> bassLine (double sampleRate, int numSamples, float amplitude = 0.5f,
                                    double noteSeconds = 0.25)
{
    const double notes[] = { 41.20, 55.00, 73.42, 98.00, 65.41, 49.00 };
    const int noteLength = std::max (1, (int) std::lround (noteSeconds * sampleRate));
    std::vector<float> s ((size_t) numSamples, 0.0f);
    for (int start = 0, k = 0; start < numSamples; start += noteLength, ++k)
    {
        const auto note = pluck (notes[k % 6], sampleRate, std::min (noteLength, numSamples - start), amplitude,
                                 0x2545f491u + (uint32_t) k);
        std::copy (note.begin(), note.end(), s.begin() + start);
    }
    return s;
}

/** Runs every sample through fn (float -> float). */
template <typename Fn>
std::vector<float> process (std::vector<float> signal, Fn&& fn)
{
    for (auto& v : signal)
        v = fn (v);
    return signal;
}

/** 20 log10 with a floor, so that silence compares as a very low level instead of -inf. */
inline double toDb (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1e-20));
}

/** RMS level in dB of the samples from index `from` to the end (the settled tail). */
inline double levelDb (const std::vector<float>& s, size_t from)
{
    double sum = 0.0;
    for (size_t n = from; n < s.size(); ++n)
        sum += (double) s[n] * s[n];
    return toDb (std::sqrt (sum / (double) std::max<size_t> (1, s.size() - from)));
}

/** Largest magnitude in dB of the samples from index `from` to the end. */
inline double peakDb (const std::vector<float>& s, size_t from)
{
    double peak = 0.0;
    for (size_t n = from; n < s.size(); ++n)
        peak = std::max (peak, (double) std::abs (s[n]));
    return toDb (peak);
}

/** Amplitude of the component at `frequency` in the tail from index `from`, by a least-squares fit of a
    cosine and a sine (exact for a settled sinusoid, whatever the number of periods in the tail). */
inline double sineAmplitude (const std::vector<float>& s, size_t from, double frequency, double sampleRate)
{
    double cc = 0, ss = 0, cs = 0, xc = 0, xs = 0;
    for (size_t n = from; n < s.size(); ++n)
    {
        const double w = 2.0 * pi * frequency * (double) n / sampleRate;
        const double c = std::cos (w), si = std::sin (w);
        cc += c * c;
        ss += si * si;
        cs += c * si;
        xc += s[n] * c;
        xs += s[n] * si;
    }
    const double det = cc * ss - cs * cs;
    const double a = (xc * ss - xs * cs) / det;
    const double b = (xs * cc - xc * cs) / det;
    return std::sqrt (a * a + b * b);
}

/** Steady-state gain in dB of a per-sample processor at one frequency: a sine long enough to settle
    (at least 0.2 s and 40 periods), measured over its second half. */
template <typename Fn>
double responseDb (Fn&& fn, double frequency, double sampleRate, float amplitude = 0.25f)
{
    const int length = (int) std::max (0.2 * sampleRate, 40.0 * sampleRate / frequency);
    const auto out = process (sine (frequency, sampleRate, 2 * length, amplitude), fn);
    return toDb (sineAmplitude (out, (size_t) length, frequency, sampleRate) / amplitude);
}
} // namespace testsignals
