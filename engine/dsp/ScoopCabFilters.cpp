/*
 * Maps two control values to filter gains, redesigning a filter only when its value has moved.
 */
#include "engine/dsp/ScoopCabFilters.h"

#include <algorithm>
#include <cmath>

void ScoopCabFilters::prepare (double baseRate) noexcept
{
    sampleRate = baseRate;
    // Lies further than 1e-6 from the 0 passed to update below, so a new rate alone still forces
    // both designs.
    lastScoop = -1.0f;
    lastCab = -1.0f;
    update (0.0f, 0.0f);
    scoop.reset();
    cab.reset();
}

void ScoopCabFilters::update (float scoopValue, float cabValue) noexcept
{
    // the last values are kept unclamped
    if (std::abs (scoopValue - lastScoop) > 1e-6f)
    {
        const float v = std::clamp (scoopValue, 0.0f, 10.0f);
        // A value of 5 gives -5 dB.
        scoop.setPeak (sampleRate, 480.0, 1.0, -10.0f * v / 10.0f);
        lastScoop = scoopValue;
    }

    if (std::abs (cabValue - lastCab) > 1e-6f)
    {
        const float c = std::clamp (cabValue, 0.0f, 1.0f);
        cab.setHighShelf (sampleRate, 6000.0, -15.0f * c, 1.0);
        lastCab = cabValue;
    }
}
