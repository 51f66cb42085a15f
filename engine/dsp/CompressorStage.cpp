/*
 * Compresses the input in place, either one frame at a time or in runs of up to 32 instants. Both
 * ways take the linked peak, boost it for the detector, turn it into dB, follow it with two
 * envelopes and apply the resulting gain through a mild saturation and a DC blocker. They share
 * the envelopes, the blockers and the small helpers, so a change to the order of steps in one must
 * be made in the other. Call prepare before processing, since the ballistics start at zero.
 */
#include "engine/dsp/CompressorStage.h"

#include "engine/dsp/SameBits.h"
#include "engine/dsp/VectorMath.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double attackSeconds = 0.00028;
constexpr double releaseSlowSeconds = 0.05;
constexpr double releaseFastSeconds = 0.03;

// Moves the envelope by the share 1 - coeff of its distance to the target. A coefficient near 1 is
// slow: at 44100 Hz the attack has about 0.922 and the slow release about 0.99955.
float onePole (float envelope, float target, float coeff) noexcept
{
    return envelope * coeff + (1.0f - coeff) * target;
}
} // namespace

// Gives 0 up to -13 dB, a parabola from there to -7 dB and a straight line of 0.75 dB per dB
// above. The pieces meet in value and slope: at -7 dB the line gives 0.75 * 3 = 2.25 and the
// parabola 0.75 * 36 / 12 = 2.25.
float computeGainReductionDb (float levelDb) noexcept
{
    const float overshoot = levelDb + 10.0f;

    if (2.0f * overshoot <= -6.0f)
        return 0.0f;

    if (2.0f * overshoot >= 6.0f)
        return 0.75f * overshoot;

    const float t = overshoot + 3.0f;
    return 0.75f * (t * t) / 12.0f;
}

void CompressorStage::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    attackCoeff = (float) std::exp (-1.0 / (newSampleRate * attackSeconds));
    releaseSlowCoeff = (float) std::exp (-1.0 / (newSampleRate * releaseSlowSeconds));
    releaseFastCoeff = (float) std::exp (-1.0 / (newSampleRate * releaseFastSeconds));
    envelopeSlow = 0.0f;
    envelopeFast = 0.0f;

    // Both blockers are set whatever the number of active channels; a channel index must stay
    // below 2.
    for (auto& blocker : dcBlockers)
    {
        blocker.coefficient = dcBlockerCoefficient (newSampleRate);
        blocker.reset();
    }
}

void CompressorStage::setAmount (float value) noexcept
{
    // the derived terms already belong to an unchanged amount (the initial ones to 0)
    const float c = std::clamp (value, 0.0f, 10.0f);
    if (sameBits (c, amount))
        return;

    amount = c;
    // Each unit drives the detector 3 dB harder, and the make-up is set so that a steady peak of
    // -18 dB keeps its level before saturation. At amount 5 the detector sees -18 + 15 = -3 dB,
    // the reduction is 5.25 dB, and offset plus boost is -9.75 + 15 = 5.25 dB.
    detectorBoostDb = 3.0f * c;
    makeupOffsetDb = computeGainReductionDb (3.0f * c - 18.0f) - 3.0f * c;
    detectorGain = std::pow (10.0f, 3.0f * c * 0.05f);
}

// a boosted peak beyond the float range reads as the largest float, so one huge sample cannot leave the
// envelopes at infinity
forcedinline float CompressorStage::detectorInput (float peak) const noexcept
{
    // The floor keeps silence away from log10 (0): it reads as -180 dB, which asks for no
    // reduction.
    return std::clamp (peak * detectorGain, 1e-9f, std::numeric_limits<float>::max());
}

// gain computer and ballistics for one instant's level; returns the exponent of ten of the gain
forcedinline float CompressorStage::followLevel (float levelDb) noexcept
{
    const float target = computeGainReductionDb (levelDb);

    // Both envelopes share the attack and differ only in release. Their weights add up to 1, so a
    // settled reduction equals the target.
    envelopeSlow = onePole (envelopeSlow, target, target > envelopeSlow ? attackCoeff : releaseSlowCoeff);
    envelopeFast = onePole (envelopeFast, target, target > envelopeFast ? attackCoeff : releaseFastCoeff);

    gainReductionDb = 0.35f * envelopeFast + 0.65f * envelopeSlow;
    return ((makeupOffsetDb + detectorBoostDb) - gainReductionDb) * 0.05f;
}

// saturation grows with the reduction; its even term leaves DC for the blocker
forcedinline float CompressorStage::saturate (float x, float gain, float reductionDb, int channel) noexcept
{
    // The strength runs from 0.04 without reduction to 0.184 at 12 dB and beyond.
    const float a = 0.04f + 0.012f * std::min (reductionDb, 12.0f);
    const float g = gain * x;
    // Only the added terms use the limited value; g itself passes unclipped, so beyond 1.5 the
    // saturation adds a constant.
    const float u = std::clamp (g, -1.5f, 1.5f);
    const float u2 = u * u;
    const float s = g + a * u2 - 0.33f * a * (u2 * u);
    return dcBlockers[channel].processSample (s);
}

float CompressorStage::processFrame (float* frame, int numChannels) noexcept
{
    // linked peak detector
    float peak = 0.0f;
    for (int ch = 0; ch < numChannels; ++ch)
        peak = std::max (peak, std::abs (frame[ch]));

    float gain = 1.0f;

    // At amount 0 the envelopes stand still rather than decay, and saturation and DC blocking
    // still run at unity gain.
    if (amount <= 0.0f)
        gainReductionDb = 0.0f;
    else
        gain = std::pow (10.0f, followLevel (20.0f * std::log10 (detectorInput (peak))));

    for (int ch = 0; ch < numChannels; ++ch)
        frame[ch] = saturate (frame[ch], gain, gainReductionDb, ch);

    return peak;
}

CompressorStage::RunLevels CompressorStage::processRun (float* const* channels, int numChannels, int start,
                                                        int numSamples, ChainMath math, ChainCode code) noexcept
{
    // AVX2 takes the double-precision halves of the logarithm and the power four lanes at once
    if (code == ChainCode::avx2 || (code == ChainCode::automatic && avx2Available()))
    {
        // Asking for avx2 by name requires a processor that has it; automatic checks first. The
        // avx code takes the SSE2 path here.
        jassert (avx2Available());
        return runAvx2 (channels, numChannels, start, numSamples, math);
    }
    return runSse2 (channels, numChannels, start, numSamples, math);
}

CompressorStage::RunLevels CompressorStage::runSse2 (float* const* channels, int numChannels, int start, int numSamples,
                                                     ChainMath math) noexcept
{
    return runBody (channels, numChannels, start, numSamples, math);
}

// The same source built for AVX2 (no FMA): runBody and all it calls are inlined into it.
__attribute__ ((target ("avx2"))) CompressorStage::RunLevels
CompressorStage::runAvx2 (float* const* channels, int numChannels, int start, int numSamples, ChainMath math) noexcept
{
    return runBody (channels, numChannels, start, numSamples, math);
}

forcedinline CompressorStage::RunLevels CompressorStage::runBody (float* const* channels, int numChannels, int start,
                                                                  int numSamples, ChainMath math) noexcept
{
    jassert (numSamples <= maxRun);
    alignas (16) float peaks[maxRun];
    alignas (16) float values[maxRun]; // detector inputs, then levels, then exponents, then gains
    // Saturation needs the reduction of its own instant, while gainReductionDb holds the last one
    // by the time the gains are applied.
    float reductions[maxRun];
    RunLevels levels;

    for (int i = 0; i < numSamples; ++i)
    {
        float peak = 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
            peak = std::max (peak, std::abs (channels[ch][start + i]));
        peaks[i] = peak;
        levels.peak = std::max (levels.peak, peak);
    }

    if (amount <= 0.0f)
    {
        gainReductionDb = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][start + i] = saturate (channels[ch][start + i], 1.0f, 0.0f, ch);
        return levels;
    }

    // Rounds up to whole vectors: 5 instants become 8. As maxRun is a multiple of four, this never
    // passes the end of the arrays.
    const int vectorEnd = (numSamples + 3) & ~3;
    for (int i = 0; i < numSamples; ++i)
        values[i] = detectorInput (peaks[i]);
    // The padding lanes get a valid input whose logarithm is 0.
    for (int i = numSamples; i < vectorEnd; ++i)
        values[i] = 1.0f;

    if (math == ChainMath::vector)
        for (int i = 0; i < vectorEnd; i += 4)
            vectormath::store (values + i, vectormath::log10Lanes (vectormath::load<vectormath::float4> (values + i)));
    else
        for (int i = 0; i < numSamples; ++i)
            values[i] = std::log10 (values[i]);

    // Each envelope value depends on the one before, so this step stays scalar and in time order.
    // It stops at numSamples because padding must not advance the envelopes.
    for (int i = 0; i < numSamples; ++i)
    {
        values[i] = followLevel (20.0f * values[i]);
        reductions[i] = gainReductionDb;
        levels.maxGainReductionDb = std::max (levels.maxGainReductionDb, gainReductionDb);
    }

    if (math == ChainMath::vector)
        for (int i = 0; i < vectorEnd; i += 4)
            vectormath::store (values + i,
                               vectormath::exp10Precise (vectormath::load<vectormath::float4> (values + i)));
    else
        for (int i = 0; i < numSamples; ++i)
            values[i] = std::pow (10.0f, values[i]);

    // The blockers carry state, so each channel must go through in time order.
    for (int i = 0; i < numSamples; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][start + i] = saturate (channels[ch][start + i], values[i], reductions[i], ch);

    return levels;
}
