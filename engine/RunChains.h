#pragma once

#include "engine/AmpChain.h"
#include "engine/ChainMath.h"
#include "engine/GrindChain.h"

/** The largest run of oversampled samples runChains takes at once: one sub-block of 32, four times over. */
inline constexpr int maxOversampledRun = 128;

/** The instruction encoding of the chains' code: the same operations in the same order every way, so all give
    the same bits; automatic takes the widest the processor and system have (AVX2's eight-lane non-linearities,
    else AVX's three-operand forms, else SSE2). */
enum class ChainCode
{
    automatic,
    sse2,
    avx,
    avx2
};

/** True when the processor and the operating system run AVX code. */
bool avxAvailable() noexcept;

/** True when they also run AVX2 code. */
bool avx2Available() noexcept;

/** Runs up to maxOversampledRun oversampled samples in place through the amplifier chain and, unless grind is
    null, adds the grind chain's result for the same input: amp.processSample (x) + grind->processSample (x) on
    each sample in turn, bit for bit with ChainMath::library, but computed stage by stage, the non-linearities
    four samples at a time and the sections of the two chains side by side in vector lanes. */
void runChains (AmpChain& amp, GrindChain* grind, float* samples, int numSamples, ChainMath math = ChainMath::vector,
                ChainCode code = ChainCode::automatic) noexcept;
