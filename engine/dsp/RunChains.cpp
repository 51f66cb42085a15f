#include "engine/dsp/RunChains.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64)
#include "engine/dsp/VectorMath.h"
#define DRAVOK_PAIRED_SECTIONS 1
#else
#define DRAVOK_PAIRED_SECTIONS 0
#endif

#if DRAVOK_PAIRED_SECTIONS && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Everything below is inlined into each entry point, so that the AVX and AVX2 ones are AVX and AVX2 code throughout.
#define DRAVOK_AVX_CLONE 1
#define CHAIN_INLINE inline __attribute__ ((always_inline))
#define LAMBDA_INLINE __attribute__ ((always_inline))
#else
#define DRAVOK_AVX_CLONE 0
#define CHAIN_INLINE inline
#define LAMBDA_INLINE
#endif

namespace
{
/** Sections of a chain in their processing order, run from local copies whose states go back on destruction. */
template <int count>
struct SectionRun
{
    CHAIN_INLINE SectionRun (Biquad* chainSections, const int (&order)[count]) noexcept
    {
        for (int k = 0; k < count; ++k)
            local[k] = *(targets[k] = chainSections + order[k]);
    }

    CHAIN_INLINE ~SectionRun()
    {
        // only the states move
        for (int k = 0; k < count; ++k)
        {
            targets[k]->s1 = local[k].s1;
            targets[k]->s2 = local[k].s2;
        }
    }

    CHAIN_INLINE float processSample (float x) noexcept
    {
        for (auto& section : local)
            x = section.processSample (x);
        return x;
    }

    Biquad local[count];
    Biquad* targets[count];
};

constexpr int ampHead[] = { 0, 1, 2, 3, 4 };
constexpr int ampTail[] = { 5, 6, 7, 8, 9, 10, 11 };
constexpr int grindHead[] = { 0, 1, 4, 5 };
constexpr int grindTail[] = { 2, 3, 6, 7, 8 };

/** AmpChain::clip, skipping the two powers where they cannot change the sample: below 0.41 the power term (an
    exponent of 19 or more) stays under 2^-24, so 1 + power rounds to exactly 1, whose root is 1. */
CHAIN_INLINE float clipSample (const AmpChain& chain, float y) noexcept
{
    if (chain.clipExponent >= 19.0f && std::abs (y) < 0.41f)
        return y;
    return chain.clip (y);
}

#if DRAVOK_PAIRED_SECTIONS
/** Runs f over whole vectors of V from the start of the run and over four-lane vectors for what remains (zero
    padded), so that a short run does not compute eight lanes for four samples. */
template <typename V, typename Function>
CHAIN_INLINE void forEachVector (float* run, int numSamples, Function&& f) noexcept
{
    using vectormath::float4;
    constexpr int width = vectormath::laneCount<V>;
    const int wide = numSamples / width * width;
    for (int j = 0; j < wide; j += width)
        vectormath::store (run + j, f (vectormath::load<V> (run + j)));

    if (wide == numSamples)
        return;
    for (int j = numSamples; j % 4 != 0; ++j)
        run[j] = 0.0f;
    for (int j = wide; j < numSamples; j += 4)
        vectormath::store (run + j, f (vectormath::load<float4> (run + j)));
}
#endif

/** The amplifier's clipper over a run, in place; stage by stage, so that successive samples' library calls no
    longer wait for one another. V is the vector type of the non-linearities, four or eight lanes. */
template <typename V>
CHAIN_INLINE void clipRun (const AmpChain& amp, float* wet, int numSamples, ChainMath math) noexcept
{
#if DRAVOK_PAIRED_SECTIONS
    if (math == ChainMath::vector)
    {
        using namespace vectormath;
        const auto exponents = PowerClip::of (amp.clipExponent, amp.clipRoot);
        const float passLimit = amp.clipExponent >= 19.0f ? 0.41f : 0.0f;

        forEachVector<V> (wet, numSamples,
                          [&] (auto y) LAMBDA_INLINE
                          {
                              using W = decltype (y);
                              const auto passed = absOf (y) < passLimit;
                              return allOf<W> (passed) ? y : select (passed, y, powerClipLanes (y, exponents));
                          });
        return;
    }
#endif
    juce::ignoreUnused (math);
    for (int j = 0; j < numSamples; ++j)
        wet[j] = clipSample (amp, wet[j]);
}

/** The grind's shaper and tanh stage over a run, in place. */
template <typename V>
CHAIN_INLINE void shapeRun (float* grit, int numSamples, ChainMath math) noexcept
{
#if DRAVOK_PAIRED_SECTIONS
    if (math == ChainMath::vector)
    {
        using namespace vectormath;
        const auto exponents = PowerClip::of (GrindChain::shapeExponent, GrindChain::shapeRoot);

        forEachVector<V> (grit, numSamples,
                          [&] (auto g) LAMBDA_INLINE
                          {
                              using W = decltype (g);
                              const auto positive = g > 0.0f;

                              // each half of the shaper only where a lane needs it
                              const W upper = noneOf<W> (positive) ? g : powerClipLanes (g, exponents);
                              const W lower = allOf<W> (positive) ? g : 0.8f * tanhLanes (1.25f * g);
                              return tanhLanes (1.4f * select (positive, upper, lower));
                          });
        return;
    }
#endif
    juce::ignoreUnused (math);
    for (int j = 0; j < numSamples; ++j)
        grit[j] = std::tanh (1.4f * GrindChain::shape (grit[j]));
}

/** The amplifier chain over a run, in place into wet; the input stays in samples for the dry share. */
template <typename V>
CHAIN_INLINE void runAmp (AmpChain& amp, const float* samples, float* wet, int numSamples, ChainMath math) noexcept
{
    {
        SectionRun<5> sections (amp.sections, ampHead);
        for (int j = 0; j < numSamples; ++j)
            wet[j] = sections.processSample (samples[j]) * amp.driveGain;
    }

    clipRun<V> (amp, wet, numSamples, math);

    SectionRun<7> sections (amp.sections, ampTail);
    for (int j = 0; j < numSamples; ++j)
    {
        const float y = sections.processSample (wet[j]);
        wet[j] = ((1.0f - amp.mix) * samples[j] + (y * amp.level) * amp.mix) * amp.outputGain;
    }
}

#if DRAVOK_PAIRED_SECTIONS
/** Pairs of sections, one of each chain, in the two lanes of SSE2 registers: each lane does the very arithmetic
    of Biquad::processSample, rounding to float between sections as the scalar code does. */
template <int count>
struct SectionPairs
{
    CHAIN_INLINE SectionPairs (Biquad* first, const int* firstOrder, Biquad* second, const int* secondOrder) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            targets[k][0] = first + firstOrder[k];
            targets[k][1] = second + secondOrder[k];
            const Biquad& a = *targets[k][0];
            const Biquad& b = *targets[k][1];
            b0[k] = _mm_set_pd (b.b0, a.b0);
            b1[k] = _mm_set_pd (b.b1, a.b1);
            b2[k] = _mm_set_pd (b.b2, a.b2);
            a1[k] = _mm_set_pd (b.a1, a.a1);
            a2[k] = _mm_set_pd (b.a2, a.a2);
            s1[k] = _mm_set_pd (b.s1, a.s1);
            s2[k] = _mm_set_pd (b.s2, a.s2);
        }
    }

    CHAIN_INLINE ~SectionPairs()
    {
        for (int k = 0; k < count; ++k)
        {
            _mm_storel_pd (&targets[k][0]->s1, s1[k]);
            _mm_storeh_pd (&targets[k][1]->s1, s1[k]);
            _mm_storel_pd (&targets[k][0]->s2, s2[k]);
            _mm_storeh_pd (&targets[k][1]->s2, s2[k]);
        }
    }

    /** Both lanes through all their sections; inputs and results are floats widened to double. */
    CHAIN_INLINE __m128d process (__m128d x) noexcept
    {
        for (int k = 0; k < count; ++k)
        {
            const __m128d y = _mm_add_pd (_mm_mul_pd (b0[k], x), s1[k]);
            s1[k] = _mm_add_pd (_mm_sub_pd (_mm_mul_pd (b1[k], x), _mm_mul_pd (a1[k], y)), s2[k]);
            s2[k] = _mm_sub_pd (_mm_mul_pd (b2[k], x), _mm_mul_pd (a2[k], y));
            x = _mm_cvtps_pd (_mm_cvtpd_ps (y));
        }
        return x;
    }

    __m128d b0[count], b1[count], b2[count], a1[count], a2[count], s1[count], s2[count];
    Biquad* targets[count][2];
};

constexpr int ampHeadPaired[] = { 0, 1, 2, 3 };
constexpr int ampTailPaired[] = { 5, 6, 7, 8, 9 };

/** Both chains over a run: their sections in pairs, the amplifier's sections without a partner alone. */
template <typename V>
CHAIN_INLINE void runAmpAndGrind (AmpChain& amp, GrindChain& grind, const float* samples, float* result, int numSamples,
                                  ChainMath math) noexcept
{
    float wet[maxOversampledRun];
    float grit[maxOversampledRun];

    {
        SectionPairs<4> heads (amp.sections, ampHeadPaired, grind.sections, grindHead);
        SectionRun<1> lastAmpHead (amp.sections, { 4 });
        for (int j = 0; j < numSamples; ++j)
        {
            const __m128d y = heads.process (_mm_set1_pd ((double) samples[j]));
            wet[j] = lastAmpHead.processSample ((float) _mm_cvtsd_f64 (y)) * amp.driveGain;
            grit[j] = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (y, y)) * grind.driveGain;
        }
    }

    clipRun<V> (amp, wet, numSamples, math);
    shapeRun<V> (grit, numSamples, math);

    auto blocker = grind.dcBlocker;
    SectionPairs<5> tails (amp.sections, ampTailPaired, grind.sections, grindTail);
    SectionRun<2> lastAmpTail (amp.sections, { 10, 11 });
    for (int j = 0; j < numSamples; ++j)
    {
        const float g = blocker.processSample (grit[j]) * grind.makeupGain;
        const __m128d y = tails.process (_mm_set_pd ((double) g, (double) wet[j]));
        const float a = lastAmpTail.processSample ((float) _mm_cvtsd_f64 (y));
        result[j] = ((1.0f - amp.mix) * samples[j] + (a * amp.level) * amp.mix) * amp.outputGain +
                    (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (y, y)) * grind.level;
    }
    grind.dcBlocker = blocker;
}
#else
/** The grind chain's result for the run of samples, added to output. */
template <typename V>
CHAIN_INLINE void addGrind (GrindChain& grind, const float* samples, float* output, int numSamples,
                            ChainMath math) noexcept
{
    float grit[maxOversampledRun];

    {
        SectionRun<4> sections (grind.sections, grindHead);
        for (int j = 0; j < numSamples; ++j)
            grit[j] = sections.processSample (samples[j]) * grind.driveGain;
    }

    shapeRun<V> (grit, numSamples, math);

    auto blocker = grind.dcBlocker;
    SectionRun<5> sections (grind.sections, grindTail);
    for (int j = 0; j < numSamples; ++j)
        output[j] =
            output[j] + sections.processSample (blocker.processSample (grit[j]) * grind.makeupGain) * grind.level;
    grind.dcBlocker = blocker;
}
#endif
template <typename V>
CHAIN_INLINE void runChainsBody (AmpChain& amp, GrindChain* grind, float* samples, int numSamples,
                                 ChainMath math) noexcept
{
    jassert (numSamples <= maxOversampledRun);
    float result[maxOversampledRun];

    if (grind == nullptr)
        runAmp<V> (amp, samples, result, numSamples, math);
    else
#if DRAVOK_PAIRED_SECTIONS
        runAmpAndGrind<V> (amp, *grind, samples, result, numSamples, math);
#else
    {
        runAmp<V> (amp, samples, result, numSamples, math);
        addGrind<V> (*grind, samples, result, numSamples, math);
    }
#endif

    std::copy (result, result + numSamples, samples);
}

#if DRAVOK_PAIRED_SECTIONS
using NarrowLanes = vectormath::float4;
#else
using NarrowLanes = float;
#endif

void runChainsSse2 (AmpChain& amp, GrindChain* grind, float* samples, int numSamples, ChainMath math) noexcept
{
    runChainsBody<NarrowLanes> (amp, grind, samples, numSamples, math);
}

#if DRAVOK_AVX_CLONE
#define AVX_CODE __attribute__ ((target ("avx")))

/** Units of two lanes, one section of each chain (or an identity lane where a chain has no section left), two
    units to a 256-bit register. Unit u works on sample t - u at step t: its input is the output unit u - 1 gave at
    the step before, so that all units of one step are independent while each lane still runs its section over
    the samples in order with the very arithmetic of Biquad::processSample. */
template <int units>
struct SkewedUnits
{
    static constexpr int quads = (units + 1) / 2;

    AVX_CODE SkewedUnits (Biquad* first, const int* firstOrder, int firstCount, Biquad* second, const int* secondOrder,
                          int secondCount) noexcept
    {
        for (int u = 0; u < 2 * quads; ++u)
        {
            targets[2 * u] = u < firstCount ? first + firstOrder[u] : nullptr;
            targets[2 * u + 1] = u < secondCount ? second + secondOrder[u] : nullptr;
        }

        static constexpr Biquad identity{};
        alignas (32) double c[7][4];
        for (int q = 0; q < quads; ++q)
        {
            for (int lane = 0; lane < 4; ++lane)
            {
                const Biquad* b = targets[4 * q + lane] != nullptr ? targets[4 * q + lane] : &identity;
                const double values[] = { b->b0, b->b1, b->b2, b->a1, b->a2, b->s1, b->s2 };
                for (int k = 0; k < 7; ++k)
                    c[k][lane] = values[k];
            }
            b0[q] = _mm256_load_pd (c[0]);
            b1[q] = _mm256_load_pd (c[1]);
            b2[q] = _mm256_load_pd (c[2]);
            a1[q] = _mm256_load_pd (c[3]);
            a2[q] = _mm256_load_pd (c[4]);
            s1[q] = _mm256_load_pd (c[5]);
            s2[q] = _mm256_load_pd (c[6]);
            previous[q] = _mm256_setzero_pd();
            unitOfLane[q] = _mm256_set_pd (2 * q + 1, 2 * q + 1, 2 * q, 2 * q);
        }
    }

    AVX_CODE ~SkewedUnits()
    {
        alignas (32) double st1[4], st2[4];
        for (int q = 0; q < quads; ++q)
        {
            _mm256_store_pd (st1, s1[q]);
            _mm256_store_pd (st2, s2[q]);
            for (int lane = 0; lane < 4; ++lane)
            {
                if (auto* b = targets[4 * q + lane])
                {
                    b->s1 = st1[lane];
                    b->s2 = st2[lane];
                }
            }
        }
    }

    /** One step: the pair of new inputs (first chain, second chain) enters unit 0; returns the last unit's pair
        of outputs of this step. Away from the run's first and last units - 1 steps every unit is active; there
        the units outside 0 <= t - u < numSamples keep their states. */
    template <bool edge>
    AVX_CODE __m128d step (__m128d input, int t, int numSamples) noexcept
    {
        const __m256d time = _mm256_set1_pd ((double) t);
        for (int q = quads - 1; q >= 0; --q)
        {
            const __m256d x =
                q == 0 ? _mm256_insertf128_pd (_mm256_castpd128_pd256 (input), _mm256_castpd256_pd128 (previous[0]), 1)
                       : _mm256_permute2f128_pd (previous[q], previous[q - 1], 0x03);
            const __m256d y = _mm256_add_pd (_mm256_mul_pd (b0[q], x), s1[q]);
            const __m256d n1 =
                _mm256_add_pd (_mm256_sub_pd (_mm256_mul_pd (b1[q], x), _mm256_mul_pd (a1[q], y)), s2[q]);
            const __m256d n2 = _mm256_sub_pd (_mm256_mul_pd (b2[q], x), _mm256_mul_pd (a2[q], y));
            if constexpr (edge)
            {
                const __m256d sample = _mm256_sub_pd (time, unitOfLane[q]);
                const __m256d active =
                    _mm256_and_pd (_mm256_cmp_pd (sample, _mm256_setzero_pd(), _CMP_GE_OQ),
                                   _mm256_cmp_pd (sample, _mm256_set1_pd ((double) numSamples), _CMP_LT_OQ));
                s1[q] = _mm256_blendv_pd (s1[q], n1, active);
                s2[q] = _mm256_blendv_pd (s2[q], n2, active);
            }
            else
            {
                s1[q] = n1;
                s2[q] = n2;
            }
            previous[q] = _mm256_cvtps_pd (_mm256_cvtpd_ps (y));
        }
        constexpr int last = units - 1;
        return last % 2 == 0 ? _mm256_castpd256_pd128 (previous[last / 2])
                             : _mm256_extractf128_pd (previous[last / 2], 1);
    }

    /** Runs numSamples input pairs through all units; output (j) receives sample j's pair of results. */
    template <typename Input, typename Output>
    AVX_CODE void run (int numSamples, Input&& input, Output&& output) noexcept
    {
        constexpr int last = units - 1;
        const int total = numSamples + last;
        const int steadyFrom = std::min (last, total), steadyTo = std::max (steadyFrom, numSamples);
        const auto inputAt = [&] (int t) { return t < numSamples ? input (t) : _mm_setzero_pd(); };

        for (int t = 0; t < steadyFrom; ++t)
        {
            const __m128d y = step<true> (inputAt (t), t, numSamples);
            if (t >= last)
                output (t - last, y);
        }
        for (int t = steadyFrom; t < steadyTo; ++t)
            output (t - last, step<false> (input (t), t, numSamples));
        for (int t = steadyTo; t < total; ++t)
            output (t - last, step<true> (inputAt (t), t, numSamples));
    }

    __m256d b0[quads], b1[quads], b2[quads], a1[quads], a2[quads], s1[quads], s2[quads], previous[quads];
    __m256d unitOfLane[quads];
    Biquad* targets[4 * quads];
};

constexpr int skewedFrom = 32;

/** The sections of order (indices into sections) that do more than pass their input through, in order, into
    running; returns how many. */
template <int count>
CHAIN_INLINE int sectionsThatRun (const Biquad* sections, const int (&order)[count], int (&running)[count]) noexcept
{
    int n = 0;
    for (const int index : order)
        if (!sections[index].passesThrough())
            running[n++] = index;
    return n;
}

/** Calls f with std::integral_constant<int, units> for units clamped to [low, high]: the skewed units are built
    for a number of units known when compiling. */
template <int low, int high, typename Function>
CHAIN_INLINE void withUnits (int units, Function&& f) noexcept
{
    if constexpr (low < high)
    {
        if (units > low)
        {
            withUnits<low + 1, high> (units, f);
            return;
        }
    }
    f (std::integral_constant<int, low>{});
}

/** Splits interleaved pairs (first, second) of floats into two runs, each scaled by its gain; whole vectors of
    four, so pairs holds a multiple of four pairs. */
CHAIN_INLINE void splitPairs (const float* pairs, int numSamples, float* first, float firstGain, float* second,
                              float secondGain) noexcept
{
    const __m128 g1 = _mm_set1_ps (firstGain), g2 = _mm_set1_ps (secondGain);
    for (int j = 0; j < numSamples; j += 4)
    {
        const __m128 p0 = _mm_loadu_ps (pairs + 2 * j);
        const __m128 p1 = _mm_loadu_ps (pairs + 2 * j + 4);
        _mm_storeu_ps (first + j, _mm_mul_ps (_mm_shuffle_ps (p0, p1, _MM_SHUFFLE (2, 0, 2, 0)), g1));
        _mm_storeu_ps (second + j, _mm_mul_ps (_mm_shuffle_ps (p0, p1, _MM_SHUFFLE (3, 1, 3, 1)), g2));
    }
}

/** A pair of float-valued doubles stored as two floats. */
CHAIN_INLINE void storePair (float* destination, __m128d y) noexcept
{
    destination[0] = (float) _mm_cvtsd_f64 (y);
    destination[1] = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (y, y));
}

/** Both chains, or the amplifier's alone where grind is null, over a run in place on samples with the units of
    SkewedUnits: four sections to a step in place of two, flat sections with clear states left out. What passes
    between the stages goes through arrays four samples at a time; every lane's arithmetic is the per-sample one. */
template <typename V>
CHAIN_INLINE AVX_CODE void runAmpAndGrindSkewed (AmpChain& amp, GrindChain* grind, float* samples, int numSamples,
                                                 ChainMath math) noexcept
{
    constexpr int capacity = maxOversampledRun + 8;
    alignas (32) float wet[capacity];
    alignas (32) float grit[capacity];
    alignas (32) float pairs[2 * capacity];
    const int wholeVectors = (numSamples + 3) & ~3;
    for (int j = 2 * numSamples; j < 2 * wholeVectors; ++j)
        pairs[j] = 0.0f;

    // a flat section with clear states leaves the sample as it is, and so is left out
    int ampHeads[5], grindHeads[4], ampTails[7], grindTails[5];
    const int ampHeadCount = sectionsThatRun (amp.sections, ampHead, ampHeads);
    const int grindHeadCount = grind != nullptr ? sectionsThatRun (grind->sections, grindHead, grindHeads) : 0;
    const int ampTailCount = sectionsThatRun (amp.sections, ampTail, ampTails);
    const int grindTailCount = grind != nullptr ? sectionsThatRun (grind->sections, grindTail, grindTails) : 0;
    Biquad* const grindSections = grind != nullptr ? grind->sections : nullptr;

    withUnits<4, 5> (std::max (ampHeadCount, grindHeadCount),
                     [&] (auto units) LAMBDA_INLINE
                     {
                         SkewedUnits<units> heads (amp.sections, ampHeads, ampHeadCount, grindSections, grindHeads,
                                                   grindHeadCount);
                         heads.run (
                             numSamples, [&] (int t) { return _mm_set1_pd ((double) samples[t]); },
                             [&] (int j, __m128d y) { storePair (pairs + 2 * j, y); });
                     });
    // without the grind, its lanes run as identities on zeros
    splitPairs (pairs, numSamples, wet, amp.driveGain, grit, grind != nullptr ? grind->driveGain : 0.0f);

    clipRun<V> (amp, wet, numSamples, math);
    if (grind != nullptr)
    {
        shapeRun<V> (grit, numSamples, math);

        auto blocker = grind->dcBlocker;
        for (int j = 0; j < numSamples; ++j)
        {
            pairs[2 * j] = wet[j];
            pairs[2 * j + 1] = blocker.processSample (grit[j]) * grind->makeupGain;
        }
        grind->dcBlocker = blocker;
    }
    else
    {
        for (int j = 0; j < numSamples; ++j)
        {
            pairs[2 * j] = wet[j];
            pairs[2 * j + 1] = 0.0f;
        }
    }

    withUnits<5, 7> (
        std::max (ampTailCount, grindTailCount),
        [&] (auto units) LAMBDA_INLINE
        {
            SkewedUnits<units> tails (amp.sections, ampTails, ampTailCount, grindSections, grindTails, grindTailCount);
            tails.run (
                numSamples,
                [&] (int t) {
                    return _mm_cvtps_pd (_mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (pairs + 2 * t))));
                },
                [&] (int j, __m128d y) { storePair (pairs + 2 * j, y); });
        });
    splitPairs (pairs, numSamples, wet, amp.level, grit, grind != nullptr ? grind->level : 0.0f);

    // the voiced level, the wet/dry mix and the output gain of the amplifier; the grind's level is applied above
    const __m128 dryShare = _mm_set1_ps (1.0f - amp.mix), wetShare = _mm_set1_ps (amp.mix);
    const __m128 outputGain = _mm_set1_ps (amp.outputGain);
    for (int j = 0; j + 4 <= numSamples; j += 4)
    {
        const __m128 a = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (dryShare, _mm_loadu_ps (samples + j)),
                                                 _mm_mul_ps (_mm_load_ps (wet + j), wetShare)),
                                     outputGain);
        _mm_storeu_ps (samples + j, grind != nullptr ? _mm_add_ps (a, _mm_load_ps (grit + j)) : a);
    }
    for (int j = numSamples & ~3; j < numSamples; ++j)
    {
        const float a = ((1.0f - amp.mix) * samples[j] + wet[j] * amp.mix) * amp.outputGain;
        samples[j] = grind != nullptr ? a + grit[j] : a;
    }
}

// The same source in AVX's VEX encoding: three-operand forms spare the register copies of SSE2's two-operand
// ones. No FMA and no reordering, so every operation rounds exactly as in the SSE2 code. The skewed units, which
// pay for filling and emptying their pipeline only over longer runs, have functions of their own, so that their
// large frame costs the short runs nothing.
__attribute__ ((noinline)) AVX_CODE void skewedAvx (AmpChain& amp, GrindChain* grind, float* samples, int numSamples,
                                                    ChainMath math) noexcept
{
    runAmpAndGrindSkewed<vectormath::float4> (amp, grind, samples, numSamples, math);
}

AVX_CODE void runChainsAvx (AmpChain& amp, GrindChain* grind, float* samples, int numSamples, ChainMath math) noexcept
{
    if (numSamples >= skewedFrom)
        skewedAvx (amp, grind, samples, numSamples, math);
    else
        runChainsBody<vectormath::float4> (amp, grind, samples, numSamples, math);
}

// With AVX2's integer instructions the non-linearities take eight lanes at a time; each lane still does exactly
// what it does in four. Only the skewed runs: shorter ones measured faster in AVX's four lanes.
__attribute__ ((target ("avx2"))) void skewedAvx2 (AmpChain& amp, GrindChain* grind, float* samples, int numSamples,
                                                   ChainMath math) noexcept
{
    runAmpAndGrindSkewed<vectormath::float8> (amp, grind, samples, numSamples, math);
}
#endif
} // namespace

void runChains (AmpChain& amp, GrindChain* grind, float* samples, int numSamples, ChainMath math,
                ChainCode code) noexcept
{
#if DRAVOK_AVX_CLONE
    const bool wide = code == ChainCode::avx2 || (code == ChainCode::automatic && avx2Available());
    if (wide && numSamples >= skewedFrom)
    {
        jassert (avx2Available());
        skewedAvx2 (amp, grind, samples, numSamples, math);
        return;
    }
    if (wide || code == ChainCode::avx || (code == ChainCode::automatic && avxAvailable()))
    {
        jassert (avxAvailable());
        runChainsAvx (amp, grind, samples, numSamples, math);
        return;
    }
#endif
    juce::ignoreUnused (code);
    runChainsSse2 (amp, grind, samples, numSamples, math);
}
