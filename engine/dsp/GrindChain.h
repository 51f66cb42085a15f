#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/DcBlocker.h"

#include <cmath>

/** Settings of one grind design: drive, low cut in Hz, mid (5 = neutral), tone 0..10, amount 0..10.
    The processor sets only the amount; the rest keep their defaults. */
struct GrindSettings
{
    float drive = 7.0f;
    float lowCut = 581.0f;
    float mid = 4.0f;
    float tone = 5.0f;
    float amount = 0.0f;
};

/** The parallel distortion path of one channel at the oversampled rate: band-limited, driven into an
    asymmetric shaper and a tanh stage, DC-blocked, filtered again and scaled by the grind amount. */
struct GrindChain
{
    double sampleRate = 44100.0;
    Biquad sections[9];
    DcBlocker dcBlocker;
    float driveGain = 1.0f;
    float makeupGain = 1.0f;
    float level = 0.3f;

    // What the present design was made for; a rate of 0 means not designed yet.
    double designedRate = 0.0;
    GrindSettings designedFor;

    /** Sets the design rate to 4 x the base rate and the DC blocker to 8 Hz there, then resets. */
    void prepare (double baseRate) noexcept;

    /** Designs the nine sections and sets the three gains; states are kept. Only what a changed setting (or
        rate) moves is computed again: the rest already holds exactly what a full design would give. */
    void update (const GrindSettings& settings) noexcept;

    /** Processes one sample at the oversampled rate; the result is added to the amplifier chain's output. */
    float processSample (float x) noexcept;

    /** Clears the section and DC blocker states; the DC blocker's coefficient stays. */
    void reset() noexcept;

    /** The asymmetric shaper: g / (1 + g^2.5)^0.4 above 0 (towards 1), 0.8 tanh(1.25 g) below (towards -0.8).
        Where g^2.5 would overflow (g above about 2.6e15) the limit 1 is returned instead of 0. */
    static constexpr float shapeExponent = 2.5f;
    static constexpr float shapeRoot = 0.4f;

    static float shape (float g) noexcept
    {
        if (g > 0.0f)
        {
            const float power = std::pow (g, shapeExponent);
            if (std::isinf (power))
                return 1.0f;
            return g / std::pow (1.0f + power, shapeRoot);
        }
        return 0.8f * std::tanh (1.25f * g);
    }
};
