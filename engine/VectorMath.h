#pragma once

// Single-precision logarithm, exponential, tanh and the power clipper y (1 + |y|^p)^-r on four SSE2 lanes. Plain
// SSE2 arithmetic only (no FMA, nothing that depends on the processor model), so every x86-64 machine gives the
// same bits. The polynomials are the classic Cephes single-precision ones; the accuracy each function keeps is
// measured in tests/engine/VectorMathTest.cpp.

#include <emmintrin.h>

#if defined(__GNUC__) || defined(__clang__)
#define VECTORMATH_INLINE inline __attribute__ ((always_inline))
#else
#define VECTORMATH_INLINE inline
#endif

namespace vectormath
{
/** Natural logarithm of positive, finite, normal lanes (a zero or denormal lane gives about -87.3). */
VECTORMATH_INLINE __m128 logf4 (__m128 x) noexcept
{
    const __m128i bits = _mm_castps_si128 (x);
    __m128i exponent = _mm_sub_epi32 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (126));
    const __m128 mantissa =
        _mm_or_ps (_mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (0x007fffff))), _mm_set1_ps (0.5f));

    // mantissa in [sqrt(1/2), sqrt(2)) around 1
    const __m128 below = _mm_cmplt_ps (mantissa, _mm_set1_ps (0.707106781186547524f));
    exponent = _mm_add_epi32 (exponent, _mm_castps_si128 (below));
    const __m128 f = _mm_sub_ps (_mm_add_ps (mantissa, _mm_and_ps (mantissa, below)), _mm_set1_ps (1.0f));
    const __m128 e = _mm_cvtepi32_ps (exponent);

    const __m128 z = _mm_mul_ps (f, f);
    __m128 y = _mm_set1_ps (7.0376836292e-2f);
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (-1.1514610310e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (1.1676998740e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (-1.2420140846e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (1.4249322787e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (-1.6668057665e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (2.0000714765e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (-2.4999993993e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (3.3333331174e-1f));
    y = _mm_mul_ps (_mm_mul_ps (y, f), z);

    // ln 2 in two parts, so that e ln 2 adds no rounding of its own
    y = _mm_add_ps (y, _mm_mul_ps (e, _mm_set1_ps (-2.12194440e-4f)));
    y = _mm_sub_ps (y, _mm_mul_ps (z, _mm_set1_ps (0.5f)));
    return _mm_add_ps (_mm_add_ps (f, y), _mm_mul_ps (e, _mm_set1_ps (0.693359375f)));
}

/** e^x, with x limited to [-87.3, 88.3] (beyond it the result would leave the normal range). */
VECTORMATH_INLINE __m128 expf4 (__m128 x) noexcept
{
    x = _mm_min_ps (_mm_max_ps (x, _mm_set1_ps (-87.3f)), _mm_set1_ps (88.3f));

    // x = k ln 2 + f with |f| <= ln 2 / 2; k rounded to nearest
    const __m128i k = _mm_cvtps_epi32 (_mm_mul_ps (x, _mm_set1_ps (1.44269504088896341f)));
    const __m128 kf = _mm_cvtepi32_ps (k);
    __m128 f = _mm_sub_ps (x, _mm_mul_ps (kf, _mm_set1_ps (0.693359375f)));
    f = _mm_sub_ps (f, _mm_mul_ps (kf, _mm_set1_ps (-2.12194440e-4f)));

    const __m128 z = _mm_mul_ps (f, f);
    __m128 y = _mm_set1_ps (1.9875691500e-4f);
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (1.3981999507e-3f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (8.3334519073e-3f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (4.1665795894e-2f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (1.6666665459e-1f));
    y = _mm_add_ps (_mm_mul_ps (y, f), _mm_set1_ps (5.0000001201e-1f));
    y = _mm_add_ps (_mm_add_ps (_mm_mul_ps (y, z), f), _mm_set1_ps (1.0f));

    const __m128 scale = _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (k, _mm_set1_epi32 (127)), 23));
    return _mm_mul_ps (y, scale);
}

/** The lanes' sign bits alone. */
VECTORMATH_INLINE __m128 signOf (__m128 x) noexcept
{
    return _mm_and_ps (x, _mm_castsi128_ps (_mm_set1_epi32 (static_cast<int> (0x80000000u))));
}

/** The lanes' magnitudes. */
VECTORMATH_INLINE __m128 absOf (__m128 x) noexcept
{
    return _mm_andnot_ps (_mm_castsi128_ps (_mm_set1_epi32 (static_cast<int> (0x80000000u))), x);
}

/** Where mask is set a, elsewhere b. */
VECTORMATH_INLINE __m128 select (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}

/** tanh: an odd polynomial below 0.625, 1 - 2 / (e^2|x| + 1) with the sign of x above. */
VECTORMATH_INLINE __m128 tanhf4 (__m128 x) noexcept
{
    const __m128 a = absOf (x);

    const __m128 z = _mm_mul_ps (x, x);
    __m128 p = _mm_set1_ps (-5.70498872745e-3f);
    p = _mm_add_ps (_mm_mul_ps (p, z), _mm_set1_ps (2.06390887954e-2f));
    p = _mm_add_ps (_mm_mul_ps (p, z), _mm_set1_ps (-5.37397155531e-2f));
    p = _mm_add_ps (_mm_mul_ps (p, z), _mm_set1_ps (1.33314422036e-1f));
    p = _mm_add_ps (_mm_mul_ps (p, z), _mm_set1_ps (-3.33332819422e-1f));
    const __m128 nearZero = _mm_add_ps (_mm_mul_ps (_mm_mul_ps (p, z), x), x);

    const __m128 e = expf4 (_mm_add_ps (a, a));
    const __m128 far =
        _mm_sub_ps (_mm_set1_ps (1.0f), _mm_div_ps (_mm_set1_ps (2.0f), _mm_add_ps (e, _mm_set1_ps (1.0f))));

    return select (_mm_cmplt_ps (a, _mm_set1_ps (0.625f)), nearZero, _mm_or_ps (far, signOf (x)));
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
VECTORMATH_INLINE __m128 powerClipf4 (__m128 y, const PowerClip& k) noexcept
{
    const __m128 sign = signOf (y);
    const __m128 one = _mm_set1_ps (1.0f);
    const __m128 L = logf4 (absOf (y));
    const __m128 v = _mm_mul_ps (L, _mm_set1_ps (k.p));
    const __m128 w = logf4 (_mm_add_ps (one, expf4 (_mm_sub_ps (_mm_setzero_ps(), absOf (v)))));

    const __m128 above = _mm_cmpgt_ps (L, _mm_setzero_ps());
    const __m128 exponent =
        _mm_sub_ps (_mm_and_ps (above, _mm_mul_ps (L, _mm_set1_ps (k.c))), _mm_mul_ps (w, _mm_set1_ps (k.r)));
    const __m128 base = select (above, _mm_or_ps (one, sign), y);
    const __m128 result = _mm_mul_ps (base, expf4 (exponent));

    return select (_mm_cmpgt_ps (v, _mm_set1_ps (88.7228391f)), _mm_or_ps (one, sign), result);
}
} // namespace vectormath
