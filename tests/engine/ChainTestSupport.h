#pragma once

// Helpers shared by the tests of the oversampled amplifier and grind chains.

#include "engine/dsp/Biquad.h"
#include "tests/TestSignals.h"

#include <vector>

namespace testsignals
{
/** The base rate the chains are prepared for; they and their sections run at four times it. */
constexpr double baseRate = 44100.0;
constexpr double rate = 4.0 * baseRate;

/** A chain prepared for baseRate and designed from settings. */
template <typename Chain, typename Settings>
Chain preparedChain (const Settings& settings)
{
    Chain chain;
    chain.prepare (baseRate);
    chain.update (settings);
    return chain;
}

/** Runs in through the chain sample by sample. */
template <typename Chain>
std::vector<float> run (Chain& chain, const std::vector<float>& in)
{
    return process (in, [&] (float x) { return chain.processSample (x); });
}

/** Gain in dB at frequency f of a fresh copy of one section of a chain. */
inline double sectionResponseDb (Biquad section, double f)
{
    return responseDb ([&] (float x) { return section.processSample (x); }, f, rate);
}
} // namespace testsignals
