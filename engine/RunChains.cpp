#include "engine/RunChains.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include "engine/VectorMath.h"
#define DRAVOK_PAIRED_SECTIONS 1
#else
#define DRAVOK_PAIRED_SECTIONS 0
#endif

#if DRAVOK_PAIRED_SECTIONS && (defined(__GNUC__) || defined(__clang__))
// Everything below is inlined into both entry points, so that the AVX one is AVX code throughout.
#define DRAVOK_AVX_CLONE 1
#define CHAIN_INLINE inline __attribute__ ((always_inline))
#else
#define DRAVOK_AVX_CLONE 0
#define CHAIN_INLINE inline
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
        for (int k = 0; k < count; ++k)
            *targets[k] = local[k];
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

/** Zeros after the run up to the next multiple of four, so that whole vectors can be read. */
CHAIN_INLINE void padToVectors (float* run, int numSamples) noexcept
{
    for (int j = numSamples; j % 4 != 0; ++j)
        run[j] = 0.0f;
}

/** The amplifier's clipper over a run, in place; stage by stage, so that successive samples' library calls no
    longer wait for one another. */
CHAIN_INLINE void clipRun (const AmpChain& amp, float* wet, int numSamples, ChainMath math) noexcept
{
#if DRAVOK_PAIRED_SECTIONS
    if (math == ChainMath::vector)
    {
        using namespace vectormath;
        const auto exponents = PowerClip::of (amp.clipExponent, amp.clipRoot);
        const __m128 passLimit = _mm_set1_ps (amp.clipExponent >= 19.0f ? 0.41f : 0.0f);
        padToVectors (wet, numSamples);

        for (int j = 0; j < numSamples; j += 4)
        {
            const __m128 y = _mm_loadu_ps (wet + j);
            const __m128 passed = _mm_cmplt_ps (absOf (y), passLimit);
            if (_mm_movemask_ps (passed) != 15)
                _mm_storeu_ps (wet + j, select (passed, y, powerClipf4 (y, exponents)));
        }
        return;
    }
#endif
    juce::ignoreUnused (math);
    for (int j = 0; j < numSamples; ++j)
        wet[j] = clipSample (amp, wet[j]);
}

/** The grind's shaper and tanh stage over a run, in place. */
CHAIN_INLINE void shapeRun (float* grit, int numSamples, ChainMath math) noexcept
{
#if DRAVOK_PAIRED_SECTIONS
    if (math == ChainMath::vector)
    {
        using namespace vectormath;
        const auto exponents = PowerClip::of (GrindChain::shapeExponent, GrindChain::shapeRoot);
        padToVectors (grit, numSamples);

        for (int j = 0; j < numSamples; j += 4)
        {
            const __m128 g = _mm_loadu_ps (grit + j);
            const __m128 positive = _mm_cmpgt_ps (g, _mm_setzero_ps());
            const int lanes = _mm_movemask_ps (positive);

            // each half of the shaper only where a lane needs it
            const __m128 upper = lanes != 0 ? powerClipf4 (g, exponents) : g;
            const __m128 lower =
                lanes != 15 ? _mm_mul_ps (_mm_set1_ps (0.8f), tanhf4 (_mm_mul_ps (_mm_set1_ps (1.25f), g))) : g;
            const __m128 shaped = select (positive, upper, lower);
            _mm_storeu_ps (grit + j, tanhf4 (_mm_mul_ps (_mm_set1_ps (1.4f), shaped)));
        }
        return;
    }
#endif
    juce::ignoreUnused (math);
    for (int j = 0; j < numSamples; ++j)
        grit[j] = std::tanh (1.4f * GrindChain::shape (grit[j]));
}

/** The amplifier chain over a run, in place into wet; the input stays in samples for the dry share. */
CHAIN_INLINE void runAmp (AmpChain& amp, const float* samples, float* wet, int numSamples, ChainMath math) noexcept
{
    {
        SectionRun<5> sections (amp.sections, ampHead);
        for (int j = 0; j < numSamples; ++j)
            wet[j] = sections.processSample (samples[j]) * amp.driveGain;
    }

    clipRun (amp, wet, numSamples, math);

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

    clipRun (amp, wet, numSamples, math);
    shapeRun (grit, numSamples, math);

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
CHAIN_INLINE void addGrind (GrindChain& grind, const float* samples, float* output, int numSamples,
                            ChainMath math) noexcept
{
    float grit[maxOversampledRun];

    {
        SectionRun<4> sections (grind.sections, grindHead);
        for (int j = 0; j < numSamples; ++j)
            grit[j] = sections.processSample (samples[j]) * grind.driveGain;
    }

    shapeRun (grit, numSamples, math);

    auto blocker = grind.dcBlocker;
    SectionRun<5> sections (grind.sections, grindTail);
    for (int j = 0; j < numSamples; ++j)
        output[j] =
            output[j] + sections.processSample (blocker.processSample (grit[j]) * grind.makeupGain) * grind.level;
    grind.dcBlocker = blocker;
}
#endif
CHAIN_INLINE void runChainsBody (AmpChain& amp, GrindChain* grind, float* samples, int numSamples,
                                 ChainMath math) noexcept
{
    jassert (numSamples <= maxOversampledRun);
    float result[maxOversampledRun];

    if (grind == nullptr)
        runAmp (amp, samples, result, numSamples, math);
    else
#if DRAVOK_PAIRED_SECTIONS
        runAmpAndGrind (amp, *grind, samples, result, numSamples, math);
#else
    {
        runAmp (amp, samples, result, numSamples, math);
        addGrind (*grind, samples, result, numSamples, math);
    }
#endif

    std::copy (result, result + numSamples, samples);
}

void runChainsSse2 (AmpChain& amp, GrindChain* grind, float* samples, int numSamples, ChainMath math) noexcept
{
    runChainsBody (amp, grind, samples, numSamples, math);
}

#if DRAVOK_AVX_CLONE
// The same source in AVX's VEX encoding: three-operand forms spare the register copies of SSE2's two-operand
// ones. No FMA and no reordering, so every operation rounds exactly as in the SSE2 code.
__attribute__ ((target ("avx"))) void runChainsAvx (AmpChain& amp, GrindChain* grind, float* samples, int numSamples,
                                                    ChainMath math) noexcept
{
    runChainsBody (amp, grind, samples, numSamples, math);
}
#endif
} // namespace

#if DRAVOK_AVX_CLONE
namespace
{
// asked once at load time, so that the audio thread only reads it
const bool avxPresent = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();
} // namespace
#endif

bool avxAvailable() noexcept
{
#if DRAVOK_AVX_CLONE
    return avxPresent;
#else
    return false;
#endif
}

void runChains (AmpChain& amp, GrindChain* grind, float* samples, int numSamples, ChainMath math,
                ChainCode code) noexcept
{
#if DRAVOK_AVX_CLONE
    if (code == ChainCode::avx || (code == ChainCode::automatic && avxAvailable()))
    {
        jassert (avxAvailable());
        runChainsAvx (amp, grind, samples, numSamples, math);
        return;
    }
#endif
    juce::ignoreUnused (code);
    runChainsSse2 (amp, grind, samples, numSamples, math);
}
