#pragma once

/** The instruction encoding of the signal path's code: the same operations in the same order every way, so all
    give the same bits; automatic takes the widest the processor and system have (AVX2, else AVX's three-operand
    forms, else SSE2). Where AVX2 does not pay (the chains' short runs) it means AVX. */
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
