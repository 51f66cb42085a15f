#pragma once

/** How the signal path's logarithms, powers and tangents are computed: with the vector functions of
    VectorMath.h (the processor's way, within a few units in the last place of the library in the chains, the
    compressor's rounded once from double), or with the C library's powf, log10f and tanhf exactly as the
    stages' per-sample processing takes them. */
enum class ChainMath
{
    vector,
    library
};
