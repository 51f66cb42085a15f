/*
 * Designs and runs the distortion path: prepare sets the rate, update turns settings into filters
 * and gains, and processSample filters, distorts and filters again. Call prepare, then update,
 * before the first sample.
 */
#include "engine/dsp/GrindChain.h"

#include "engine/dsp/SameBits.h"

#include <algorithm>

namespace
{
} // namespace

void GrindChain::prepare (double baseRate) noexcept
{
    sampleRate = 4.0 * baseRate;
    // Forces a full design at the next update, as the old coefficients belong to another rate.
    designedRate = 0.0;
    dcBlocker.coefficient = dcBlockerCoefficient (4.0 * baseRate);
    reset();
}

void GrindChain::reset() noexcept
{
    for (auto& section : sections)
        section.reset();
    dcBlocker.reset();
}

void GrindChain::update (const GrindSettings& settings) noexcept
{
    const double sr = sampleRate;
    const bool all = designedRate != sr;
    const auto moved = [&] (float GrindSettings::*value)
    { return all || !sameBits (settings.*value, designedFor.*value); };

    // These three depend on the rate alone.
    if (all)
    {
        sections[4].setPeak (sr, 1100.0, 0.7, 6.0);
        sections[5].setLowPass (sr, 6500.0, 0.707);
        sections[8].setLowPass (sr, 9500.0, 0.6);
    }

    // the high-passes use Q 0.7071, the first low-pass 0.707
    if (moved (&GrindSettings::lowCut))
        for (int i = 0; i < 4; ++i)
            sections[i].setHighPass (sr, (double) settings.lowCut, 0.7071);

    // The default mid of 4 gives -2.4 dB; 5 gives a flat section.
    if (moved (&GrindSettings::mid))
        sections[6].setPeak (sr, 1800.0, 1.0, ((double) settings.mid - 5.0) * 2.4);

    // Tone 0, 5 and 10 give about 2200, 5159 and 12100 Hz.
    if (moved (&GrindSettings::tone))
        sections[7].setLowPass (sr, 2200.0 * std::pow (5.5, (double) settings.tone / 10.0), 0.8);

    if (moved (&GrindSettings::drive))
    {
        // Drive 7 means 45.6 dB, a gain of about 190; the make-up then falls to about 0.21.
        driveGain = std::pow (10.0f, (settings.drive * 4.8f + 12.0f) * 0.05f);
        makeupGain = 0.55f * std::pow (driveGain, -0.18f);
    }

    if (moved (&GrindSettings::amount))
    {
        // The square makes amount 5 a quarter of full level: 0.5 against 2.
        const float q = std::clamp (settings.amount / 10.0f, 0.0f, 1.0f);
        level = 2.0f * (q * q);
    }

    designedRate = sr;
    designedFor = settings;
}

// RunChains.cpp runs the same section order, 0, 1, 4, 5 and then 2, 3, 6, 7, 8, so a reordering
// must be made there too.
float GrindChain::processSample (float x) noexcept
{
    // two of the four low cuts sit on each side of the non-linearity
    float g = sections[0].processSample (x);
    g = sections[1].processSample (g);
    g = sections[4].processSample (g);
    g = sections[5].processSample (g);

    g = shape (g * driveGain);
    g = std::tanh (1.4f * g);
    g = dcBlocker.processSample (g);
    g = g * makeupGain;

    g = sections[2].processSample (g);
    g = sections[3].processSample (g);
    g = sections[6].processSample (g);
    g = sections[7].processSample (g);
    g = sections[8].processSample (g);

    return g * level;
}
