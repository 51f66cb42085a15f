#pragma once

// Single-precision logarithm, exponential, tanh and the power clipper y (1 + |y|^p)^-r, lane by lane on four or
// eight floats, for the chains; log10 and 10^y computed in double and rounded once, on four, for the compressor.
// Written once in the compiler's generic vector types: inlined into SSE2 code they become SSE2 instructions, into
// a function built for AVX2 eight-lane ones. Plain IEEE arithmetic only (no FMA, nothing that depends on the
// processor model), the same operations in the same order at either width, so every x86-64 machine gives the
// same bits. The chains' polynomials are the classic Cephes single-precision ones; the accuracy each function
// keeps is measured in tests/engine/VectorMathTest.cpp.

#include <cstring>
#include <xmmintrin.h>

#if defined(__GNUC__) || defined(__clang__)
#define VECTORMATH_INLINE inline __attribute__ ((always_inline))
#else
#define VECTORMATH_INLINE inline
#endif

// 256-bit values pass only between always-inlined functions and never reach a call boundary, so the ABI note on
// such arguments outside AVX code does not apply; GCC gives it where the file including this one ends.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace vectormath
{
typedef float float4 __attribute__ ((vector_size (16)));
typedef int int4 __attribute__ ((vector_size (16)));
typedef unsigned int uint4 __attribute__ ((vector_size (16)));
typedef float float8 __attribute__ ((vector_size (32)));
typedef int int8 __attribute__ ((vector_size (32)));
typedef unsigned int uint8 __attribute__ ((vector_size (32)));

/** The integer vectors of the same width as a float vector. */
template <typename V>
struct LanesOf;

template <>
struct LanesOf<float4>
{
    using Int = int4;
    using Unsigned = uint4;
    static constexpr int count = 4;
};

template <>
struct LanesOf<float8>
{
    using Int = int8;
    using Unsigned = uint8;
    static constexpr int count = 8;
};

template <typename V>
using IntOf = typename LanesOf<V>::Int;

template <typename V>
inline constexpr int laneCount = LanesOf<V>::count;

/** Every lane set to value. */
template <typename V>
VECTORMATH_INLINE V broadcast (float value) noexcept
{
    return V{} + value;
}

template <typename V>
VECTORMATH_INLINE V load (const float* source) noexcept
{
    V v;
    std::memcpy (&v, source, sizeof (v));
    return v;
}

template <typename V>
VECTORMATH_INLINE void store (float* destination, V v) noexcept
{
    std::memcpy (destination, &v, sizeof (v));
}

/** The lanes' bits as integers, and back. */
template <typename V>
VECTORMATH_INLINE IntOf<V> bitsOf (V x) noexcept
{
    return (IntOf<V>) x;
}

template <typename V>
VECTORMATH_INLINE V fromBits (IntOf<V> bits) noexcept
{
    return (V) bits;
}

/** Where mask is set a, elsewhere b. */
template <typename V>
VECTORMATH_INLINE V select (IntOf<V> mask, V a, V b) noexcept
{
    return fromBits<V> ((mask & bitsOf (a)) | (~mask & bitsOf (b)));
}

/** The lanes' sign bits alone. */
template <typename V>
VECTORMATH_INLINE V signOf (V x) noexcept
{
    return fromBits<V> (bitsOf (x) & (int) 0x80000000u);
}

/** The lanes' magnitudes. */
template <typename V>
VECTORMATH_INLINE V absOf (V x) noexcept
{
    return fromBits<V> (bitsOf (x) & 0x7fffffff);
}

/** Lane by lane, as the SSE min and max instructions: the second operand unless the first is smaller (larger). */
template <typename V>
VECTORMATH_INLINE V minOf (V a, V b) noexcept
{
    return a < b ? a : b;
}

template <typename V>
VECTORMATH_INLINE V maxOf (V a, V b) noexcept
{
    return a > b ? a : b;
}

/** The mask's lanes as bits, lane 0 lowest. */
VECTORMATH_INLINE int laneBits (int4 mask) noexcept
{
    return _mm_movemask_ps ((__m128) mask);
}

VECTORMATH_INLINE int laneBits (int8 mask) noexcept
{
    return laneBits ((int4) __builtin_shufflevector (mask, mask, 0, 1, 2, 3)) |
           laneBits ((int4) __builtin_shufflevector (mask, mask, 4, 5, 6, 7)) << 4;
}

/** True when every lane of the mask is set, or when none is. */
template <typename V>
VECTORMATH_INLINE bool allOf (IntOf<V> mask) noexcept
{
    return laneBits (mask) == (1 << laneCount<V>) -1;
}

template <typename V>
VECTORMATH_INLINE bool noneOf (IntOf<V> mask) noexcept
{
    return laneBits (mask) == 0;
}

/** Natural logarithm of positive, finite, normal lanes (a zero or denormal lane gives about -87.3). */
template <typename V>
VECTORMATH_INLINE V logLanes (V x) noexcept
{
    using Unsigned = typename LanesOf<V>::Unsigned;
    const auto bits = bitsOf (x);
    auto exponent = (IntOf<V>) ((Unsigned) bits >> 23) - 126;
    const V mantissa = fromBits<V> ((bits & 0x007fffff) | bitsOf (broadcast<V> (0.5f)));

    // mantissa in [sqrt(1/2), sqrt(2)) around 1
    const auto below = mantissa < 0.707106781186547524f;
    exponent = exponent + below;
    const V f = (mantissa + fromBits<V> (bitsOf (mantissa) & below)) - 1.0f;
    const V e = __builtin_convertvector(exponent, V);

    const V z = f * f;
    V y = broadcast<V> (7.0376836292e-2f);
    y = y * f + -1.1514610310e-1f;
    y = y * f + 1.1676998740e-1f;
    y = y * f + -1.2420140846e-1f;
    y = y * f + 1.4249322787e-1f;
    y = y * f + -1.6668057665e-1f;
    y = y * f + 2.0000714765e-1f;
    y = y * f + -2.4999993993e-1f;
    y = y * f + 3.3333331174e-1f;
    y = (y * f) * z;

    // ln 2 in two parts, so that e ln 2 adds no rounding of its own
    y = y + e * -2.12194440e-4f;
    y = y - z * 0.5f;
    return (f + y) + e * 0.693359375f;
}

/** e^x, with x limited to [-87.3, 88.3] (beyond it the result would leave the normal range). */
template <typename V>
VECTORMATH_INLINE V expLanes (V x) noexcept
{
    x = minOf (maxOf (x, broadcast<V> (-87.3f)), broadcast<V> (88.3f));

    // x = k ln 2 + f with |f| <= ln 2 / 2; k rounded to nearest, ties to even (exact: |x log2 e| < 2^22)
    constexpr float roundingShift = 12582912.0f;
    const V kf = (x * 1.44269504088896341f + roundingShift) - roundingShift;
    const auto k = __builtin_convertvector(kf, IntOf<V>);
    V f = x - kf * 0.693359375f;
    f = f - kf * -2.12194440e-4f;

    const V z = f * f;
    V y = broadcast<V> (1.9875691500e-4f);
    y = y * f + 1.3981999507e-3f;
    y = y * f + 8.3334519073e-3f;
    y = y * f + 4.1665795894e-2f;
    y = y * f + 1.6666665459e-1f;
    y = y * f + 5.0000001201e-1f;
    y = (y * z + f) + 1.0f;

    return y * fromBits<V> ((k + 127) << 23);
}

/** tanh: an odd polynomial below 0.625, 1 - 2 / (e^2|x| + 1) with the sign of x above. */
template <typename V>
VECTORMATH_INLINE V tanhLanes (V x) noexcept
{
    const V a = absOf (x);

    const V z = x * x;
    V p = broadcast<V> (-5.70498872745e-3f);
    p = p * z + 2.06390887954e-2f;
    p = p * z + -5.37397155531e-2f;
    p = p * z + 1.33314422036e-1f;
    p = p * z + -3.33332819422e-1f;
    const V nearZero = (p * z) * x + x;

    const V e = expLanes (a + a);
    const V far = 1.0f - 2.0f / (e + 1.0f);

    return select (a < 0.625f, nearZero, fromBits<V> (bitsOf (far) | bitsOf (signOf (x))));
}

/** The exponents of the power clipper y (1 + |y|^p)^-r: p, r and c = 1 - r p (rounded from double). */
struct PowerClip
{
    float p, r, c;

    static PowerClip of (float exponent, float root) noexcept
    {
        return { exponent, root, (float) (1.0 - (double) root * (double) exponent) };
    }
};

/** y (1 + |y|^p)^-r, in the logarithmic domain so that nothing overflows: with L = ln|y| and v = p L,
    ln (1 + |y|^p) = max (v, 0) + ln (1 + e^-|v|), so that the result is y e^(-r w) for |y| <= 1 and
    sign(y) e^(c L - r w) above, w = ln (1 + e^-|v|). Where |y|^p would overflow single precision (v above
    ln FLT_MAX) the limit, 1 with the sign of y, is returned, as the scalar clipper does. */
template <typename V>
VECTORMATH_INLINE V powerClipLanes (V y, const PowerClip& k) noexcept
{
    const V signedOne = fromBits<V> (bitsOf (broadcast<V> (1.0f)) | bitsOf (signOf (y)));
    const V L = logLanes (absOf (y));
    const V v = L * k.p;
    const V w = logLanes (1.0f + expLanes (0.0f - absOf (v)));

    const auto above = L > 0.0f;
    const V exponent = fromBits<V> (above & bitsOf (L * k.c)) - w * k.r;
    const V result = select (above, signedOne, y) * expLanes (exponent);

    return select (v > 88.7228391f, signedOne, result);
}

typedef double double4 __attribute__ ((vector_size (32)));

/** The natural logarithm of positive, finite, normal lanes in double, within about 1e-12 of the exact value. */
VECTORMATH_INLINE double4 lnWide (float4 x) noexcept
{
    const auto bits = bitsOf (x);
    auto exponent = (int4) ((uint4) bits >> 23) - 126;
    const float4 mantissa = fromBits<float4> ((bits & 0x007fffff) | bitsOf (broadcast<float4> (0.5f)));
    const auto below = mantissa < 0.707106781186547524f;
    exponent = exponent + below;
    const float4 m = mantissa + fromBits<float4> (bitsOf (mantissa) & below);

    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172: the series to s^13 leaves about 1e-12; in pairs of
    // terms (Estrin's scheme), so that a lone sample's chain of dependent operations stays short
    const double4 f = __builtin_convertvector(m, double4) - 1.0;
    const double4 s = f / (2.0 + f);
    const double4 s2 = s * s;
    const double4 s4 = s2 * s2;
    const double4 low = (s2 * (1.0 / 3.0) + 1.0) + s4 * (s2 * (1.0 / 7.0) + 1.0 / 5.0);
    const double4 high = (s2 * (1.0 / 11.0) + 1.0 / 9.0) + s4 * (1.0 / 13.0);
    const double4 lnM = (2.0 * s) * (low + (s4 * s4) * high);

    return __builtin_convertvector(exponent, double4) * 0.69314718055994530942 + lnM;
}

/** log10 of positive, finite, normal lanes, composed as the C library composes log10f: x = 2^y m with m in
    [1, 2) (in [1/2, 1) below 1), then y log10(2) + ln(m) / ln(10) in float with log10(2) in two parts, ln(m)
    rounded once from double. It gives log10f's own bits but where log10f's logarithm of m is not the nearest
    float (about 3 in 10,000 arguments). */
VECTORMATH_INLINE float4 log10Lanes (float4 x) noexcept
{
    const auto bits = bitsOf (x);
    const int4 k = (int4) ((uint4) bits >> 23) - 127;
    const int4 belowOne = k >> 31;
    const float4 m = fromBits<float4> ((bits & 0x007fffff) | ((0x7f + belowOne) << 23));
    const float4 y = __builtin_convertvector(k - belowOne, float4);
    const float4 lnM = __builtin_convertvector(lnWide (m), float4);

    const float4 z = y * 7.9034151668e-07f + 4.3429449201e-01f * lnM;
    return z + y * 3.0102920532e-01f;
}

/** 10^y for lanes limited to [-37, 38] (the normal range), computed in double and rounded once: the float
    nearest the exact value, unless that value lies within about 1e-13 (relative) of halfway between two floats. */
VECTORMATH_INLINE float4 exp10Precise (float4 y) noexcept
{
    y = minOf (maxOf (y, broadcast<float4> (-37.0f)), broadcast<float4> (38.0f));

    // 10^y = 2^k 2^f with k the nearest integer to t = y log2 10 and |f| <= 1/2
    const double4 t = __builtin_convertvector(y, double4) * 3.32192809488736234787;
    constexpr double roundingShift = 6755399441055744.0;
    const double4 k = (t + roundingShift) - roundingShift;
    const double4 g = (t - k) * 0.69314718055994530942;

    // e^g for |g| <= 0.347: Taylor to g^11 leaves about 1e-14; in pairs of terms (Estrin's scheme), so that a lone
    // sample's chain of dependent operations stays short
    const double4 g2 = g * g;
    const double4 g4 = g2 * g2;
    const double4 t01 = g + 1.0;
    const double4 t23 = g * (1.0 / 6.0) + 0.5;
    const double4 t45 = g * (1.0 / 120.0) + 1.0 / 24.0;
    const double4 t67 = g * (1.0 / 5040.0) + 1.0 / 720.0;
    const double4 t89 = g * (1.0 / 362880.0) + 1.0 / 40320.0;
    const double4 t1011 = g * (1.0 / 39916800.0) + 1.0 / 3628800.0;
    const double4 p = (t01 + g2 * t23) + g4 * ((t45 + g2 * t67) + g4 * (t89 + g2 * t1011));

    // the power of two is exact in float, so rounding before the scaling rounds the same as after it
    const int4 scale = (__builtin_convertvector(k, int4) + 127) << 23;
    return __builtin_convertvector(p, float4) * fromBits<float4> (scale);
}
} // namespace vectormath
