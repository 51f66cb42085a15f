/*
 * Takes one frame at a time through detection, gain and saturation. The largest magnitude across
 * the channels, boosted by the amount, is turned into a target reduction; two envelopes follow it,
 * and their mix with the make-up sets one gain for all channels. prepare and setAmount supply the
 * terms processFrame reads.
 */
#include "engine/CompressorStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double attackSeconds = 0.00028;
constexpr double releaseSlowSeconds = 0.05;
constexpr double releaseFastSeconds = 0.03;

float onePole (float envelope, float target, float coeff) noexcept
{
    return envelope * coeff + (1.0f - coeff) * target;
}
} // namespace

float computeGainReductionDb (float levelDb) noexcept
{
    const float overshoot = levelDb + 10.0f;

    if (2.0f * overshoot <= -6.0f)
        return 0.0f;

    if (2.0f * overshoot >= 6.0f)
        return 0.75f * overshoot;

    // The quadratic knee spans overshoots of -3 to 3 dB and meets both straight parts: at 3, t is
    // 6 and 0.75 * 36 / 12 gives 2.25, the same as 0.75 * 3.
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

    for (auto& blocker : dcBlockers)
    {
        blocker.coefficient = dcBlockerCoefficient (newSampleRate);
        blocker.reset();
    }
}

void CompressorStage::setAmount (float value) noexcept
{
    const float c = std::clamp (value, 0.0f, 10.0f);
    amount = c;
    detectorBoostDb = 3.0f * c;
    // The make-up equals the reduction of a -18 dB peak after the boost, so a steady peak there
    // gets unity gain. With c at 10, the boosted level is 12 dB, its reduction 16.5 and the offset
    // -13.5; processFrame adds the 30 dB boost back.
    makeupOffsetDb = computeGainReductionDb (3.0f * c - 18.0f) - 3.0f * c;
    detectorGain = std::pow (10.0f, 3.0f * c * 0.05f);
}

float CompressorStage::processFrame (float* frame, int numChannels) noexcept
{
    // linked peak detector
    float peak = 0.0f;
    for (int ch = 0; ch < numChannels; ++ch)
        peak = std::max (peak, std::abs (frame[ch]));

    float gain = 1.0f;

    if (amount <= 0.0f)
    {
        // The envelopes keep their last values here, and the saturation and DC blockers below
        // still run, at unity gain.
        gainReductionDb = 0.0f;
    }
    else
    {
        // gain computer and ballistics; a boosted peak beyond the float range reads as the largest float, so
        // one huge sample cannot leave the envelopes at infinity
        const float levelDb =
            20.0f * std::log10 (std::clamp (peak * detectorGain, 1e-9f, std::numeric_limits<float>::max()));
        const float target = computeGainReductionDb (levelDb);

        envelopeSlow = onePole (envelopeSlow, target, target > envelopeSlow ? attackCoeff : releaseSlowCoeff);
        envelopeFast = onePole (envelopeFast, target, target > envelopeFast ? attackCoeff : releaseFastCoeff);

        gainReductionDb = 0.35f * envelopeFast + 0.65f * envelopeSlow;
        gain = std::pow (10.0f, ((makeupOffsetDb + detectorBoostDb) - gainReductionDb) * 0.05f);
    }

    // saturation grows with the reduction; its even term leaves DC for the blocker
    const float a = 0.04f + 0.012f * std::min (gainReductionDb, 12.0f);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float x = gain * frame[ch];
        const float u = std::clamp (x, -1.5f, 1.5f);
        const float u2 = u * u;
        // Only the added terms use the clamped value; x itself passes unlimited.
        const float s = x + a * u2 - 0.33f * a * (u2 * u);
        frame[ch] = dcBlockers[ch].processSample (s);
    }

    return peak;
}
