#pragma once

/** One-pole DC-blocking high-pass in single precision: y = (x - x1) + c * y1. */
struct DcBlocker
{
    float coefficient = 0.9995f;
    float lastInput = 0.0f;
    float lastOutput = 0.0f;

    /** Runs one sample through the blocker. */
    float processSample (float x) noexcept
    {
        const float y = (x - lastInput) + lastOutput * coefficient;
        lastInput = x;
        lastOutput = y;
        return y;
    }

    /** Clears the previous input and output; the coefficient stays. */
    void reset() noexcept;
};

/** The pole for an 8 Hz corner at the given rate, exp(-2 pi 8 / rate), computed in double. */
float dcBlockerCoefficient (double sampleRate) noexcept;
