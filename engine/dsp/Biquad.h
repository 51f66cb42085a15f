#pragma once

/** One second-order IIR section (transposed direct form II) with the RBJ cookbook designs.
    Coefficients and states are double; samples enter and leave as float. A design replaces
    only the coefficients, so a running section continues from its present state. */
struct Biquad
{
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;

    /** Runs one sample through the section. */
    float processSample (float x) noexcept
    {
        const double in = x;
        const double y = b0 * in + s1;
        s1 = (b1 * in - a1 * y) + s2;
        s2 = b2 * in - a2 * y;
        return (float) y;
    }

    /** Clears the states; the coefficients stay. */
    void reset() noexcept;

    /** True for a flat design (a 0 dB shelf or peak: b0 = 1, b1 = a1, b2 = a2) with clear states: it then gives
        out exactly the sample it takes in, bar the sign of a zero, and its states stay clear. */
    bool passesThrough() const noexcept { return b0 == 1.0 && b1 == a1 && b2 == a2 && s1 == 0.0 && s2 == 0.0; }

    /** Designs a low-pass; frequency in Hz, clamped to 5 Hz .. 0.45 x sampleRate. */
    void setLowPass (double sampleRate, double frequency, double q) noexcept;

    /** Designs a high-pass; frequency in Hz, clamped to 5 Hz .. 0.45 x sampleRate. */
    void setHighPass (double sampleRate, double frequency, double q) noexcept;

    /** Designs a peaking filter: quality factor first, then the gain in dB at the centre. */
    void setPeak (double sampleRate, double frequency, double q, double gainDb) noexcept;

    /** Designs a low shelf: gain in dB of the low plateau first, then the shelf slope. */
    void setLowShelf (double sampleRate, double frequency, double gainDb, double slope) noexcept;

    /** Designs a high shelf: gain in dB of the high plateau first, then the shelf slope. */
    void setHighShelf (double sampleRate, double frequency, double gainDb, double slope) noexcept;
};
