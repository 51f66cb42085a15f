#include "engine/dsp/CompressorStage.h"
#include "tests/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace testsignals;

namespace
{
constexpr double rate = 48000.0;

CompressorStage preparedAt (float amount)
{
    CompressorStage stage;
    stage.prepare (rate);
    stage.setAmount (amount);
    return stage;
}

// Runs one or two channels through the stage; returns the output channels and the last gain reduction.
struct Run
{
    std::vector<float> out[2];
    float lastGainReductionDb = 0.0f;
};

Run run (CompressorStage& stage, const std::vector<float>& left, const std::vector<float>* right = nullptr)
{
    Run r;
    const int numChannels = right != nullptr ? 2 : 1;
    for (size_t n = 0; n < left.size(); ++n)
    {
        float frame[2] = { left[n], right != nullptr ? (*right)[n] : 0.0f };
        stage.processFrame (frame, numChannels);
        for (int ch = 0; ch < numChannels; ++ch)
            r.out[ch].push_back (frame[ch]);
    }
    r.lastGainReductionDb = stage.gainReductionDb;
    return r;
}

float dbToGain (double db)
{
    return (float) std::pow (10.0, db / 20.0);
}
} // namespace

TEST (Compressor, GainComputerCurve)
{
    const std::pair<float, float> cases[] = {
        { -40.0f, 0.0f }, { -13.0f, 0.0f }, { -12.0f, 0.0625f }, { -10.0f, 0.5625f }, { -8.0f, 1.5625f },
        { -7.0f, 2.25f }, { 0.0f, 7.5f },   { 6.0f, 12.0f },     { 20.0f, 22.5f },    { -180.0f, 0.0f },
    };
    for (const auto& [level, reduction] : cases)
        EXPECT_NEAR (computeGainReductionDb (level), reduction, 1e-5f) << "level " << level << " dB";

    // in the knee the overshoot is squared before the 0.75 factor, to the last bit in single precision
    for (const float level : { -11.1f, -10.2f, -9.7f, -7.9f, -7.3f })
    {
        const float t = (level + 10.0f) + 3.0f;
        EXPECT_EQ (computeGainReductionDb (level), 0.75f * (t * t) / 12.0f) << "level " << level << " dB";
    }
}

TEST (Compressor, SettlesOnTheStaticCurveWithMakeUp)
{
    // A square wave has a constant peak, so the detector sees one level and the gain settles.
    struct Case
    {
        float amount;
        double inputDb, outputDb, reductionDb;
    };
    const Case cases[] = {
        { 0.0f, -12.0, -12.0, 0.0 },  { 2.0f, -18.0, -18.0, 0.0625 },     { 2.0f, -6.0, -13.4375, 7.5 },
        { 5.0f, -18.0, -18.0, 5.25 }, { 5.0f, -30.0, -24.75, 0.0 },       { 8.0f, -18.0, -18.0, 12.0 },
        { 8.0f, -6.0, -15.0, 21.0 },  { 8.0f, -30.0, -21.0, 3.0 },        { 10.0f, -18.0, -18.0, 16.5 },
        { 10.0f, -6.0, -15.0, 25.5 }, { 10.0f, -40.0, -24.0625, 0.5625 },
    };

    for (const auto& c : cases)
    {
        auto stage = preparedAt (c.amount);
        const auto in = square (1000.0, rate, (int) rate, dbToGain (c.inputDb));
        const auto r = run (stage, in);
        EXPECT_NEAR (levelDb (r.out[0], in.size() / 2), c.outputDb, 0.05)
            << "amount " << c.amount << ", input " << c.inputDb << " dB";
        EXPECT_NEAR (r.lastGainReductionDb, c.reductionDb, 1e-3)
            << "amount " << c.amount << ", input " << c.inputDb << " dB";
    }
}

TEST (Compressor, BallisticsAt48kHz)
{
    auto stage = preparedAt (10.0f);
    const double attack = std::exp (-1.0 / (rate * 0.00028));
    const double releaseSlow = std::exp (-1.0 / (rate * 0.05));
    const double releaseFast = std::exp (-1.0 / (rate * 0.03));

    // full scale plus 30 dB of boost: 30 dB over the knee, 30 dB of reduction once settled
    const auto loud = square (1000.0, rate, 4800, 1.0f);
    for (int n = 1; n <= 40; ++n)
    {
        float frame[1] = { loud[(size_t) n - 1] };
        stage.processFrame (frame, 1);
        EXPECT_NEAR (stage.gainReductionDb, 30.0 * (1.0 - std::pow (attack, n)), 30.0 * 1e-5) << "attack, sample " << n;
        if (n == 1)
        {
            EXPECT_NEAR (stage.gainReductionDb, 2.15112, 1e-4) << "first step of a 0.28 ms attack at 48 kHz";
        }
    }
    run (stage, loud);
    ASSERT_NEAR (stage.gainReductionDb, 30.0f, 1e-4f);

    // silence: both envelopes release, mixed 35 % fast and 65 % slow
    for (int n = 1; n <= 9600; ++n)
    {
        float frame[1] = { 0.0f };
        stage.processFrame (frame, 1);
        if (n == 1 || n == 1440 || n == 2400 || n == 9600)
        {
            const double expected = 30.0 * (0.35 * std::pow (releaseFast, n) + 0.65 * std::pow (releaseSlow, n));
            EXPECT_NEAR (stage.gainReductionDb, expected, expected * 2e-4) << "release, sample " << n;
        }
    }
}

TEST (Compressor, LinkedDetectorGivesBothChannelsOneGain)
{
    auto loud = square (1000.0, rate, (int) rate, dbToGain (-6.0));
    auto quiet = square (1000.0, rate, (int) rate, dbToGain (-26.0));
    const std::vector<float> silence (loud.size(), 0.0f);
    const auto tail = loud.size() / 2;

    auto stage = preparedAt (8.0f);
    const auto r = run (stage, loud, &quiet);
    EXPECT_NEAR (levelDb (r.out[0], tail), -15.0, 0.05);
    EXPECT_NEAR (levelDb (r.out[0], tail) - levelDb (r.out[1], tail), 20.0, 0.05);

    auto swappedStage = preparedAt (8.0f);
    const auto swapped = run (swappedStage, quiet, &loud);
    EXPECT_EQ (swapped.out[0], r.out[1]);
    EXPECT_EQ (swapped.out[1], r.out[0]);

    // each channel has its own DC blocker: a silent channel stays exactly silent
    auto oneSided = preparedAt (8.0f);
    const auto s = run (oneSided, loud, &silence);
    EXPECT_EQ (s.out[1], silence);
    EXPECT_NEAR (levelDb (s.out[0], tail), -15.0, 0.05);
}

TEST (Compressor, AmountZeroLeavesOnlyTheSaturation)
{
    // first samples from a fresh stage: the DC blocker passes them unchanged, the gain is 1, a = 0.04
    const std::pair<float, float> cases[] = {
        { 0.5f, 0.50835f }, { -0.5f, -0.48835f }, { 3.0f, 3.04545f }, { -3.0f, -2.86545f }, { 0.0f, 0.0f },
    };
    for (const auto& [in, expected] : cases)
    {
        auto stage = preparedAt (0.0f);
        float frame[1] = { in };
        EXPECT_FLOAT_EQ (stage.processFrame (frame, 1), std::abs (in)) << "frame peak";
        EXPECT_NEAR (frame[0], expected, 2e-6f) << "input " << in;
        EXPECT_EQ (stage.gainReductionDb, 0.0f);
    }

    // at 0 the envelopes hold, and continue from there when the amount rises again
    auto stage = preparedAt (8.0f);
    run (stage, square (1000.0, rate, 4800, dbToGain (-6.0)));
    const float held = stage.gainReductionDb;
    stage.setAmount (0.0f);
    run (stage, std::vector<float> (4800, 0.0f));
    EXPECT_EQ (stage.gainReductionDb, 0.0f);
    stage.setAmount (8.0f);
    float frame[1] = { 0.0f };
    stage.processFrame (frame, 1);
    EXPECT_NEAR (stage.gainReductionDb, held, held * 1e-3f);
}

TEST (Compressor, AHugeSampleSaturatesTheDetectorAndIsReleased)
{
    // FLT_MAX at the default amount, and 1e37 after +24 dB of input gain at the top amount: both boosted
    // peaks overflow the float range
    const std::pair<float, float> cases[] = { { 8.0f, 3.40282347e38f }, { 10.0f, 1.0e37f * 15.8489319f } };
    const double attack = std::exp (-1.0 / (rate * 0.00028));
    const double largestFloatDb = 20.0 * std::log10 (3.40282347e38);

    for (const auto& [amount, huge] : cases)
    {
        SCOPED_TRACE (amount);

        // from rest, the first step goes towards the reduction of the largest float's level (770.6 dB)
        auto fresh = preparedAt (amount);
        float frame[1] = { huge };
        fresh.processFrame (frame, 1);
        EXPECT_NEAR (fresh.gainReductionDb, 0.75 * (largestFloatDb + 10.0) * (1.0 - attack), 1e-3);
        EXPECT_TRUE (std::isfinite (frame[0]));

        // in a tone, the reduction is back where it would be within the release
        auto hit = preparedAt (amount);
        auto undisturbed = preparedAt (amount);
        auto tone = sine (110.0, rate, (int) rate, 0.3f);
        const size_t badAt = (size_t) (0.25 * rate);
        double largestReduction = 0.0;
        for (size_t n = 0; n < tone.size(); ++n)
        {
            float a[1] = { n == badAt ? huge : tone[n] };
            float b[1] = { tone[n] };
            hit.processFrame (a, 1);
            undisturbed.processFrame (b, 1);
            ASSERT_TRUE (std::isfinite (a[0])) << "sample " << n;
            ASSERT_TRUE (std::isfinite (hit.gainReductionDb)) << "sample " << n;
            largestReduction = std::max (largestReduction, (double) hit.gainReductionDb);
            if (n >= badAt + (size_t) (0.3 * rate))
            {
                ASSERT_NEAR (hit.gainReductionDb, undisturbed.gainReductionDb, 1e-3) << "sample " << n;
            }
        }
        EXPECT_GT (largestReduction, 40.0);
    }
}

TEST (Compressor, RunsOfInstantsEqualTheInstantByInstantProcessingInSse2AndAvx2Alike)
{
    // a bass line loud enough to compress hard, with silence and a single huge sample in it
    auto left = bassLine (rate, 4000, 0.9f);
    auto right = bassLine (rate, 4000, 0.6f, 0.3);
    std::fill (left.begin() + 1500, left.begin() + 1900, 0.0f);
    left[2500] = 3.0e38f;

    for (const float amount : { 0.0f, 4.0f, 10.0f })
    {
        for (const int numChannels : { 1, 2 })
        {
            for (const auto math : { ChainMath::library, ChainMath::vector })
            {
                SCOPED_TRACE (std::string ("amount ") + std::to_string (amount) + ", channels " +
                              std::to_string (numChannels) + (math == ChainMath::library ? ", library" : ", vector"));
                auto instants = preparedAt (amount);
                auto runs = preparedAt (amount);
                const auto expected = run (instants, left, numChannels == 2 ? &right : nullptr);

                std::vector<float> out[2] = { left, right };
                float* channels[2] = { out[0].data(), out[1].data() };

                // the SSE2 code and, where the machine has it, the AVX2 code: the same bits
                auto runsAvx2 = runs;
                std::vector<float> outAvx2[2] = { left, right };
                float* channelsAvx2[2] = { outAvx2[0].data(), outAvx2[1].data() };
                float worstPeakError = 0.0f, worstReductionError = 0.0f;
                auto reference = preparedAt (amount);
                // runs as processBlock gives them: whole sub-blocks, and the odd lengths of other host blocks
                const int lengths[] = { 1, 32, 7, 4, 31, 2, 16, 32, 5 };
                for (int pos = 0, k = 0, length = 0; pos < (int) left.size(); pos += length, ++k)
                {
                    length = std::min (lengths[k % 9], (int) left.size() - pos);
                    const auto levels = runs.processRun (channels, numChannels, pos, length, math, ChainCode::sse2);
                    if (avx2Available())
                    {
                        const auto levelsAvx2 =
                            runsAvx2.processRun (channelsAvx2, numChannels, pos, length, math, ChainCode::avx2);
                        ASSERT_EQ (levelsAvx2.peak, levels.peak);
                        ASSERT_EQ (levelsAvx2.maxGainReductionDb, levels.maxGainReductionDb);
                    }

                    // the run's peak and largest reduction are those of its instants
                    float peak = 0.0f, reduction = 0.0f;
                    for (int i = pos; i < pos + length; ++i)
                    {
                        float frame[2] = { left[(size_t) i], right[(size_t) i] };
                        peak = std::max (peak, reference.processFrame (frame, numChannels));
                        reduction = std::max (reduction, reference.gainReductionDb);
                    }
                    worstPeakError = std::max (worstPeakError, std::abs (levels.peak - peak));
                    worstReductionError =
                        std::max (worstReductionError, std::abs (levels.maxGainReductionDb - reduction));
                }
                EXPECT_EQ (worstPeakError, 0.0f);
                if (avx2Available())
                {
                    EXPECT_EQ (outAvx2[0], out[0]);
                    EXPECT_EQ (outAvx2[1], out[1]);
                }

                double worst = 0.0;
                for (int ch = 0; ch < numChannels; ++ch)
                    for (size_t i = 0; i < left.size(); ++i)
                        worst = std::max (worst, std::abs ((double) out[ch][i] - expected.out[ch][i]) /
                                                     std::max (1.0, (double) std::abs (expected.out[ch][i])));

                if (math == ChainMath::library || amount == 0.0f)
                {
                    EXPECT_EQ (worst, 0.0);
                    EXPECT_EQ (worstReductionError, 0.0f);
                    EXPECT_EQ (runs.gainReductionDb, instants.gainReductionDb);
                }
                else
                {
                    // a unit or so in the last place, relative to the sample or to full scale
                    EXPECT_LT (worst, 2.5e-7);
                    EXPECT_GT (worst, 0.0); // the vector functions did run
                    EXPECT_LT (worstReductionError, 1.0e-5f);
                }
            }
        }
    }
}
