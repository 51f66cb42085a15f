#include "engine/BlockProcessing.h"

#include "engine/InputGuard.h"
#include "engine/KeldorBassProcessor.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define DRAVOK_PAIRED_SECTIONS 1
#else
#define DRAVOK_PAIRED_SECTIONS 0
#endif

namespace
{
constexpr int subBlockLength = 32;

/** Sections of a chain in their processing order, run from local copies whose states go back on destruction. */
template <int count>
struct SectionRun
{
    SectionRun (Biquad* chainSections, const int (&order)[count]) noexcept
    {
        for (int k = 0; k < count; ++k)
            local[k] = *(targets[k] = chainSections + order[k]);
    }

    ~SectionRun()
    {
        for (int k = 0; k < count; ++k)
            *targets[k] = local[k];
    }

    float processSample (float x) noexcept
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
float clipSample (const AmpChain& chain, float y) noexcept
{
    if (chain.clipExponent >= 19.0f && std::abs (y) < 0.41f)
        return y;
    return chain.clip (y);
}

/** The amplifier chain over a run, in place into wet; the input stays in samples for the dry share. */
void runAmp (AmpChain& amp, const float* samples, float* wet, int numSamples) noexcept
{
    {
        SectionRun<5> sections (amp.sections, ampHead);
        for (int j = 0; j < numSamples; ++j)
            wet[j] = sections.processSample (samples[j]) * amp.driveGain;
    }

    // the clipper's library calls of successive samples no longer wait for one another
    for (int j = 0; j < numSamples; ++j)
        wet[j] = clipSample (amp, wet[j]);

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
    SectionPairs (Biquad* first, const int* firstOrder, Biquad* second, const int* secondOrder) noexcept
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

    ~SectionPairs()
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
    __m128d process (__m128d x) noexcept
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
void runAmpAndGrind (AmpChain& amp, GrindChain& grind, const float* samples, float* result, int numSamples) noexcept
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

    for (int j = 0; j < numSamples; ++j)
    {
        wet[j] = clipSample (amp, wet[j]);
        grit[j] = std::tanh (1.4f * GrindChain::shape (grit[j]));
    }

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
void addGrind (GrindChain& grind, const float* samples, float* output, int numSamples) noexcept
{
    float grit[maxOversampledRun];

    {
        SectionRun<4> sections (grind.sections, grindHead);
        for (int j = 0; j < numSamples; ++j)
            grit[j] = sections.processSample (samples[j]) * grind.driveGain;
    }

    for (int j = 0; j < numSamples; ++j)
        grit[j] = std::tanh (1.4f * GrindChain::shape (grit[j]));

    auto blocker = grind.dcBlocker;
    SectionRun<5> sections (grind.sections, grindTail);
    for (int j = 0; j < numSamples; ++j)
        output[j] =
            output[j] + sections.processSample (blocker.processSample (grit[j]) * grind.makeupGain) * grind.level;
    grind.dcBlocker = blocker;
}
#endif
} // namespace

void runChains (AmpChain& amp, GrindChain* grind, float* samples, int numSamples) noexcept
{
    jassert (numSamples <= maxOversampledRun);
    float result[maxOversampledRun];

    if (grind == nullptr)
        runAmp (amp, samples, result, numSamples);
    else
#if DRAVOK_PAIRED_SECTIONS
        runAmpAndGrind (amp, *grind, samples, result, numSamples);
#else
    {
        runAmp (amp, samples, result, numSamples);
        addGrind (*grind, samples, result, numSamples);
    }
#endif

    std::copy (result, result + numSamples, samples);
}

void KeldorBassProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    restoredValueReport.deliverIfRequested (*this);

    const int numChannels = juce::jmin (getTotalNumOutputChannels(), 2, buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    jassert (oversampler != nullptr);
    if (oversampler == nullptr || numChannels == 0)
    {
        buffer.clear();
        return;
    }

    // no NaN, infinity or absurd level reaches a filter state, the tuner or the meters
    guardInputSamples (buffer, getTotalNumInputChannels());

    // outputs without an input of their own carry input 0
    for (int ch = getTotalNumInputChannels(); ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, numSamples);

    bypassDelay.write (buffer);

    if (tunerEnabled.load())
    {
        const auto* input = buffer.getReadPointer (0);
        for (int i = 0; i < numSamples; ++i)
            tunerFeed.pushSample (input[i]);
    }

    if (bypassed.load())
    {
        const float peak = buffer.getMagnitude (0, numSamples);
        meterInput.store (peak);
        meterOutput.store (peak);
        meterGainReduction.store (0.0f);
        return;
    }

    const int numProcessed =
        juce::jmin (numChannels, channelsWithOwnChains (getTotalNumInputChannels(), getTotalNumOutputChannels()));
    const bool secondIsCopy = numProcessed < numChannels;

    float inputPeak = 0.0f;
    float maxGainReduction = 0.0f;
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int pos = 0; pos < numSamples; pos += subBlockLength)
    {
        const int n = juce::jmin (subBlockLength, numSamples - pos);

        updateControls (n);

        // grind activity; a path that wakes up starts from clear states
        const bool grindActive = smoothedGrind.getCurrentValue() > 1.0e-4f || smoothedGrind.isSmoothing();
        if (grindActive && !grindWasActive)
            for (auto& chain : grindChains)
                chain.reset();
        grindWasActive = grindActive;

        // input gain, held for the sub-block
        const float inputGain = juce::Decibels::decibelsToGain (smoothedInputDb.getNextValue());
        smoothedInputDb.skip (n - 1);
        for (int ch = 0; ch < numProcessed; ++ch)
            buffer.applyGain (ch, pos, n, inputGain);

        // compressor, one sample instant at a time
        for (int i = pos; i < pos + n; ++i)
        {
            float frame[2] = { channels[0][i], numProcessed > 1 ? channels[1][i] : 0.0f };
            inputPeak = std::max (inputPeak, compressorStage.processFrame (frame, numProcessed));
            maxGainReduction = std::max (maxGainReduction, compressorStage.gainReductionDb);
            for (int ch = 0; ch < numProcessed; ++ch)
                channels[ch][i] = frame[ch];
        }

        // amplifier and grind at four times the rate
        juce::dsp::AudioBlock<float> block (channels, (size_t) numProcessed, (size_t) pos, (size_t) n);
        auto upsampled = oversampler->processSamplesUp (block);

        for (int ch = 0; ch < numProcessed; ++ch)
        {
            runChains (ampChains[ch], grindActive ? &grindChains[ch] : nullptr,
                       upsampled.getChannelPointer ((size_t) ch), (int) upsampled.getNumSamples());
        }

        oversampler->processSamplesDown (block);

        // scoop
        for (int ch = 0; ch < numProcessed; ++ch)
            for (int i = pos; i < pos + n; ++i)
                channels[ch][i] = scoopCabFilters[ch].scoop.processSample (channels[ch][i]);

        // output gain, held for the sub-block
        const float outputGain = juce::Decibels::decibelsToGain (smoothedOutputDb.getNextValue());
        smoothedOutputDb.skip (n - 1);
        for (int ch = 0; ch < numProcessed; ++ch)
            buffer.applyGain (ch, pos, n, outputGain);

        // cabinet
        for (int ch = 0; ch < numProcessed; ++ch)
            for (int i = pos; i < pos + n; ++i)
                channels[ch][i] = scoopCabFilters[ch].cab.processSample (channels[ch][i]);
    }

    if (secondIsCopy)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    if (tunerEnabled.load() && muteWhileTuning.load())
        buffer.clear();

    meterGainReduction.store (maxGainReduction);
    meterInput.store (inputPeak);
    meterOutput.store (buffer.getMagnitude (0, numSamples));

    for (int ch = numChannels; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);
}
