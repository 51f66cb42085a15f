/*
 * Clears the blocker's memory and derives its pole, about 0.99886 at 44100 Hz.
 */
#include "engine/dsp/DcBlocker.h"

#include <cmath>

void DcBlocker::reset() noexcept
{
    lastInput = 0.0f;
    lastOutput = 0.0f;
}

float dcBlockerCoefficient (double sampleRate) noexcept
{
    return (float) std::exp (-50.26548245743669 / sampleRate);
}
