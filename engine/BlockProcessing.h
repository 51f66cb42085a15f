#pragma once

#include "engine/AmpChain.h"
#include "engine/GrindChain.h"

/** The largest run of oversampled samples runChains takes at once: one sub-block of 32, four times over. */
inline constexpr int maxOversampledRun = 128;

/** How many channels run through stages of their own: with one input and two outputs both channels enter the
    path equal and meet identically designed states, so the path runs once and the second channel takes the
    result; otherwise every active channel (at most two) runs. */
inline int channelsWithOwnChains (int numInputs, int numOutputs) noexcept
{
    return numOutputs >= 2 && numInputs != 1 ? 2 : 1;
}

/** Runs up to maxOversampledRun oversampled samples in place through the amplifier chain and, unless grind is
    null, adds the grind chain's result for the same input. Bit for bit the same as
    amp.processSample (x) + grind->processSample (x) on each sample in turn, but computed stage by stage so that
    the library calls of the non-linearities of successive samples overlap instead of waiting for one another,
    and with the sections of the two chains side by side in vector lanes where the processor has them. */
void runChains (AmpChain& amp, GrindChain* grind, float* samples, int numSamples) noexcept;
