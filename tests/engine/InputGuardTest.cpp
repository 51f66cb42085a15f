/*
 * Checks that a non-finite or enormous input sample does no lasting harm. The end-to-end test runs
 * two processors with the same settings, one on a plain tone and one on the same tone with a
 * single spoiled sample, and compares their outputs once the disturbance has had time to fade. The
 * other test calls guardInputSamples directly on a small buffer and compares the result byte by
 * byte with a table.
 */
#include "engine/InputGuard.h"
#include "tests/engine/SignalPathTestSupport.h"

#include <cfloat>
#include <limits>

namespace
{
constexpr double rate = 48000.0;

struct BadSample
{
    const char* what;
    float value;
    // Setting handed to makeProcessor. A gain of +24 dB is a factor of about 15.8, so 1e37 becomes
    // about 1.6e38, which is still a finite float.
    const char* inputGain;
};

// Each alone in a tone: a NaN or an infinity from the host, and finite samples whose boosted peak overflows the
// compressor's detector.
const BadSample badSamples[] = {
    { "NaN", std::numeric_limits<float>::quiet_NaN(), "input=0" },
    { "+inf", std::numeric_limits<float>::infinity(), "input=0" },
    { "-inf", -std::numeric_limits<float>::infinity(), "input=0" },
    { "FLT_MAX", FLT_MAX, "input=0" },
    { "1e37 at +24 dB", 1.0e37f, "input=24" },
};
} // namespace

TEST (InputGuard, OneBadSampleLeavesTheOutputFiniteAndGoneHalfASecondLater)
{
    const int length = (int) (1.5 * rate);
    // Sample 12000 of 72000, which falls inside the block starting at 11776. Comparison starts at
    // 36000, leaving the second half of the run to judge.
    const int badAt = (int) (0.25 * rate);
    const int settledFrom = badAt + (int) (0.5 * rate);
    const auto tone = testsignals::sine (110.0, rate, length, 0.3f);

    for (const auto& bad : badSamples)
    {
        SCOPED_TRACE (bad.what);
        auto clean = makeProcessor (1, 2, { bad.inputGain });
        prepare (*clean, rate, 256);
        const auto reference = process (*clean, { tone }, 256);

        auto hit = makeProcessor (1, 2, { bad.inputGain });
        prepare (*hit, rate, 256);
        auto input = tone;
        input[(size_t) badAt] = bad.value;

        // block by block, so that every block's meters are seen
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        Channels output (2);
        for (int pos = 0; pos < length; pos += 256)
        {
            const int n = juce::jmin (256, length - pos);
            // The last block has only 64 samples (72000 - 281 * 256). The final argument keeps the
            // allocated memory when the buffer shrinks.
            buffer.setSize (2, n, false, false, true);
            // Channel 1 gets no input, so without this it would still hold the previous block's
            // output.
            buffer.clear();
            buffer.copyFrom (0, 0, input.data() + pos, n);
            hit->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                output[(size_t) ch].insert (output[(size_t) ch].end(), buffer.getReadPointer (ch),
                                            buffer.getReadPointer (ch) + n);

            ASSERT_TRUE (std::isfinite (hit->meterInput.load())) << "block at " << pos;
            ASSERT_TRUE (std::isfinite (hit->meterOutput.load())) << "block at " << pos;
            ASSERT_TRUE (std::isfinite (hit->meterGainReduction.load())) << "block at " << pos;
        }

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto& out = output[(size_t) ch];
            const auto& ref = reference[(size_t) ch];
            // This has to come before the comparison: std::max keeps its first argument when the
            // second is NaN, so the loop below would pass over a NaN unnoticed.
            ASSERT_TRUE (allFinite (out));

            double largestDifference = 0.0;
            for (size_t i = (size_t) settledFrom; i < out.size(); ++i)
                largestDifference = std::max (largestDifference, (double) std::abs (out[i] - ref[i]));
            const double referencePeak = std::pow (10.0, testsignals::peakDb (ref, (size_t) settledFrom) / 20.0);
            // A nearly silent reference would make the ratio below meaningless.
            ASSERT_GT (referencePeak, 0.1);
            EXPECT_LT (testsignals::toDb (largestDifference / referencePeak), -100.0) << "channel " << ch;
        }
    }
}

TEST (InputGuard, OnlyNonFiniteAndAbsurdSamplesChange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite values become 0 and finite ones are limited to one million with their sign kept.
    // The limit itself and 20.0, far above full scale, pass unchanged.
    const float in[] = { 0.5f, nan, -inf, inf, -2.0e6f, 3.0e38f, 1.0e6f, -1.0e6f, 20.0f, -0.0f };
    const float expected[] = { 0.5f, 0.0f, 0.0f, 0.0f, -1.0e6f, 1.0e6f, 1.0e6f, -1.0e6f, 20.0f, -0.0f };
    constexpr int n = (int) std::size (in);

    juce::AudioBuffer<float> buffer (3, n);
    for (int ch = 0; ch < 3; ++ch)
        buffer.copyFrom (ch, 0, in, n);
    guardInputSamples (buffer, 2);

    // Bytes are compared because == treats -0.0f and 0.0f as equal and would miss a lost sign.
    for (int i = 0; i < n; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (std::memcmp (buffer.getReadPointer (ch) + i, expected + i, sizeof (float)), 0)
                << "channel " << ch << " sample " << i << ": " << buffer.getSample (ch, i);
        // channels past the count are left alone
        EXPECT_EQ (std::memcmp (buffer.getReadPointer (2) + i, in + i, sizeof (float)), 0) << "sample " << i;
    }

    // a block flagged clear stays flagged
    buffer.clear();
    // Asking a JUCE buffer for a write pointer drops its cleared flag, so the guard must not do
    // that on a block already flagged silent.
    guardInputSamples (buffer, 2);
    EXPECT_TRUE (buffer.hasBeenCleared());
}
