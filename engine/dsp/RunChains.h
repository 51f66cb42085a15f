#pragma once

#include "engine/dsp/AmpChain.h"
#include "engine/dsp/ChainMath.h"
#include "engine/dsp/GrindChain.h"
#include "engine/dsp/InstructionSets.h"

/** The largest run of oversampled samples runChains takes at once: one sub-block of 32, four times over. */
inline constexpr int maxOversampledRun = 128;

/** Runs up to maxOversampledRun oversampled samples in place through the amplifier chain and, unless grind is
    null, adds the grind chain's result for the same input: amp.processSample (x) + grind->processSample (x) on
    each sample in turn, bit for bit with ChainMath::library, but computed stage by stage, the non-linearities
    four samples at a time and the sections of the two chains side by side in vector lanes. */
void runChains (AmpChain& amp, GrindChain* grind, float* samples, int numSamples, ChainMath math = ChainMath::vector,
                ChainCode code = ChainCode::automatic) noexcept;
