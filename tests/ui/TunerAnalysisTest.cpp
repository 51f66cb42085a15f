#include "engine/TunerFeed.h"
#include "tests/TestSignals.h"
#include "ui/tuner/NoteReading.h"
#include "ui/tuner/PitchEstimator.h"
#include "ui/tuner/PitchMedian.h"
#include "ui/tuner/TunerHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using namespace testsignals;

namespace
{
double centsBetween (double f, double reference)
{
    return 1200.0 * std::log2 (f / reference);
}

/** A 2048-sample tuner history of a sine at the tuner rate. */
std::vector<float> sineHistory (double frequency, double tunerRate, float amplitude = 0.3f)
{
    return sine (frequency, tunerRate, 2048, amplitude);
}

/** Writes values into the feed's FIFO as the audio thread does. */
void produce (TunerFeed& feed, float first, int count)
{
    for (int i = 0; i < count; ++i)
    {
        int start1, size1, start2, size2;
        feed.fifo.prepareToWrite (1, start1, size1, start2, size2);
        ASSERT_EQ (size1 + size2, 1);
        feed.fifoBuffer[(size_t) (size1 > 0 ? start1 : start2)] = first + (float) i;
        feed.fifo.finishedWrite (1);
    }
}
} // namespace

TEST (PitchEstimator, ReadsSinesWithinHalfACentUpTo300HzAndOneCentAbove)
{
    std::vector<float> scratch;
    for (const double rate : { 6000.0, 6300.0 })
        for (const double f : { 29.0, 30.87, 41.2, 55.0, 73.42, 98.0, 130.81, 134.0, 196.0, 220.0, 261.6, 329.6, 392.0,
                                440.0, 493.9, 540.0 })
        {
            const auto estimate = estimatePitch (sineHistory (f, rate), rate, scratch);
            ASSERT_TRUE (estimate.has_value()) << f << " Hz at " << rate;
            // the refinement's error grows with the frequency (fewer lags per period)
            const double tolerance = f < 300.0 ? 0.5 : 1.0;
            EXPECT_NEAR (centsBetween (*estimate, f), 0.0, tolerance) << f << " Hz at " << rate;
        }

    // periods of a whole and a half lags, where the raw difference's lowest lag may be the dip's neighbour
    for (const double rate : { 6000.0, 6300.0 })
        for (const double lags : { 12.5, 24.5, 40.5, 100.5 })
        {
            const auto estimate = estimatePitch (sineHistory (rate / lags, rate), rate, scratch);
            ASSERT_TRUE (estimate.has_value()) << lags << " lags at " << rate;
            EXPECT_NEAR (centsBetween (*estimate, rate / lags), 0.0, 1.0) << lags << " lags at " << rate;
        }
}

TEST (PitchEstimator, GivesNoEstimateForWhatItCannotPlaceInsideItsLagRange)
{
    std::vector<float> scratch;
    struct Case
    {
        double rate, frequency;
    };
    // Below the longest lag (6000 / 214, 6300 / 225) the difference still falls at the last lag; just above the
    // shortest (6000 / 11, 6300 / 12) the parabola's vertex lies more than half a lag below it.
    const Case outside[] = { { 6000, 25.5 }, { 6000, 26.5 },  { 6000, 27.5 },  { 6000, 27.9 },  { 6300, 26.0 },
                             { 6300, 27.8 }, { 6000, 573.0 }, { 6000, 580.0 }, { 6000, 589.0 }, { 6300, 550.0 } };
    for (const auto& c : outside)
    {
        const auto estimate = estimatePitch (sineHistory (c.frequency, c.rate), c.rate, scratch);
        EXPECT_FALSE (estimate.has_value()) << c.frequency << " Hz at " << c.rate << " read " << estimate.value_or (0);
    }

    // just inside the range the readings stay
    const Case inside[] = { { 6000, 28.5 }, { 6300, 28.5 }, { 6000, 560.0 }, { 6300, 535.0 } };
    for (const auto& c : inside)
    {
        const auto estimate = estimatePitch (sineHistory (c.frequency, c.rate), c.rate, scratch);
        ASSERT_TRUE (estimate.has_value()) << c.frequency << " Hz at " << c.rate;
        EXPECT_NEAR (centsBetween (*estimate, c.frequency), 0.0, 1.0) << c.frequency << " Hz at " << c.rate;
    }
}

TEST (PitchEstimator, NeedsALevelADipAndAFullHistory)
{
    std::vector<float> scratch;
    // level gate at 0.003
    EXPECT_FALSE (estimatePitch (sineHistory (55.0, 6000.0, 0.0029f), 6000.0, scratch).has_value());
    EXPECT_TRUE (estimatePitch (sineHistory (55.0, 6000.0, 0.0031f), 6000.0, scratch).has_value());
    EXPECT_FALSE (estimatePitch (std::vector<float> (2048, 0.0f), 6000.0, scratch).has_value());
    // white noise has no dip below the threshold
    EXPECT_FALSE (estimatePitch (noise (2048, 0.5f), 6000.0, scratch).has_value());
    // a shorter history is no history
    EXPECT_FALSE (estimatePitch (sine (55.0, 6000.0, 2047, 0.5f), 6000.0, scratch).has_value());
    // a plucked string with its harmonics reads its fundamental, not an overtone (the loop of 109 samples with
    // its averaging sounds at 6000 / 108.5 Hz)
    const auto plucked = pluck (55.0, 6000.0, 4096, 0.5f);
    const auto estimate = estimatePitch (std::vector<float> (plucked.end() - 2048, plucked.end()), 6000.0, scratch);
    ASSERT_TRUE (estimate.has_value());
    EXPECT_NEAR (*estimate, 6000.0 / ((double) std::lround (6000.0 / 55.0) - 0.5), 0.05);
    // the working array is sized for the lag range at this rate: lags up to 214 and one beyond
    EXPECT_EQ (scratch.size(), 216u);
}

TEST (PitchEstimator, FixedHistoriesReadWhatADoublePrecisionComputationReads)
{
    // A fundamental and its octave at 0.3: the fundamental wins while it is above about -10.9 dB of the octave,
    // below that the half period's dip passes the threshold first. The expected readings come from the same steps
    // computed apart in double precision.
    struct Case
    {
        double rate, fundamental, fundamentalDb; // the fundamental's level against 0.3
        bool withOctave;
        double expected;
    };
    const Case cases[] = {
        { 6000.0, 110.0, -10.5, true, 109.9991630981507 },
        { 6000.0, 110.0, -11.25, true, 220.11224372779026 },
        { 6000.0, 41.2034, -6.0, true, 41.2033604462058 },
        { 6300.0, 493.8833, 0.0, false, 493.7212823114607 },
    };
    std::vector<float> scratch;
    for (const auto& c : cases)
    {
        auto history = sine (c.fundamental, c.rate, 2048, 0.3f * (float) std::pow (10.0, c.fundamentalDb / 20.0));
        const auto octave = sine (2.0 * c.fundamental, c.rate, 2048, c.withOctave ? 0.3f : 0.0f);
        for (size_t k = 0; k < history.size(); ++k)
            history[k] += octave[k];
        const auto estimate = estimatePitch (history, c.rate, scratch);
        ASSERT_TRUE (estimate.has_value()) << c.fundamental << " Hz at " << c.fundamentalDb << " dB";
        EXPECT_NEAR (centsBetween (*estimate, c.expected), 0.0, 0.002)
            << c.fundamental << " Hz at " << c.fundamentalDb << " dB read " << *estimate;
    }
}

TEST (NoteReading, NamesOctavesAndCentsAtItsAnchors)
{
    struct Case
    {
        float frequency;
        const char* name;
        int octave;
        float cents;
    };
    const Case cases[] = {
        { 440.0f, "A", 4, 0.0f },
        { 41.2034f, "E", 1, 0.0f },
        { 30.8677f, "B", 0, 0.0f },
        { 55.0f, "A", 1, 0.0f },
        { 452.0f, "A", 4, 46.58f },
        { 261.6256f, "C", 4, 0.0f },
        { 130.8128f, "C", 3, 0.0f },
        { 16.3516f, "C", 0, 0.0f },
        { 15.4339f, "B", -1, 0.0f },
        { 58.2705f, "A#", 1, 0.0f },
        { 43.6535f, "F", 1, 0.0f },
        { 110.0f * 1.0057929f, "A", 2, 10.0f },
        { 110.0f / 1.0174744f, "A", 2, -30.0f },
        { 114.0f, "A#", 2, -38.16f },
    };
    for (const auto& c : cases)
    {
        const auto r = frequencyToNote (c.frequency);
        EXPECT_EQ (r.name, c.name) << c.frequency;
        EXPECT_EQ (r.octave, c.octave) << c.frequency;
        EXPECT_NEAR (r.cents, c.cents, 0.02f) << c.frequency;
    }
}

TEST (PitchMedian, MedianOfTheLastFiveRejectsASingleOutlier)
{
    float ring[5]{};
    int count = 0;
    struct Step
    {
        float estimate, median;
    };
    const Step steps[] = {
        { 100.0f, 100.0f }, // k = 1
        { 90.0f, 100.0f },  // k = 2: the higher one
        { 95.0f, 95.0f },   // k = 3
        { 300.0f, 100.0f }, // k = 4: the third smallest
        { 98.0f, 98.0f },   // k = 5
        { 97.0f, 97.0f },   // replaces the oldest (100): 90 95 97 98 300
        { 20.0f, 97.0f },   // replaces 90: 20 95 97 98 300
    };
    for (const auto& s : steps)
        EXPECT_EQ (pushPitchAndTakeMedian (ring, count, s.estimate), s.median) << s.estimate;
    EXPECT_EQ (count, 7);

    // one outlier anywhere among five never becomes the median
    for (int position = 0; position < 5; ++position)
        for (const float outlier : { 10.0f, 1000.0f })
        {
            int n = 0;
            float median = 0.0f;
            for (int i = 0; i < 5; ++i)
                median = pushPitchAndTakeMedian (ring, n, i == position ? outlier : 110.0f + (float) i * 0.1f);
            EXPECT_GE (median, 110.0f);
            EXPECT_LE (median, 110.4f);
        }

    // an emptied ring starts afresh whatever it still holds
    count = 0;
    EXPECT_EQ (pushPitchAndTakeMedian (ring, count, 41.0f), 41.0f);
    EXPECT_EQ (pushPitchAndTakeMedian (ring, count, 40.0f), 41.0f);
}

TEST (NoteReading, ShownFrequencyIsSmoothedOnlyWithinTheHeldNote)
{
    struct Case
    {
        const char* what;
        float shown;
        const char* name;
        int octave;
        bool holding;
        float median, next;
    };
    const Case cases[] = {
        { "same note, held", 110.0f, "A", 2, true, 111.0f, 110.4f },
        { "same note, hold run out", 110.0f, "A", 2, false, 111.0f, 111.0f },
        { "another note", 110.0f, "A", 2, true, 116.54f, 116.54f },
        { "same name, another octave", 110.0f, "A", 2, true, 55.2f, 55.2f },
        { "same octave, another name", 55.0f, "A", 1, true, 49.0f, 49.0f },
        { "nothing shown yet", 0.0f, "", 0, false, 41.2f, 41.2f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (nextShownFrequency (c.shown, c.name, c.octave, c.holding, c.median), c.next, 1.0e-4f) << c.what;
}

TEST (TunerHistory, AppendsRunsAndDrainsTheFifoAcrossItsWrap)
{
    TunerFeed feed;
    feed.prepare (48000.0);

    std::vector<float> run (3000);
    std::iota (run.begin(), run.end(), 1.0f);

    appendTunerSamples (feed, run.data(), 5);
    EXPECT_EQ (feed.historyCount, 5);
    EXPECT_EQ (feed.history[2042], 0.0f);
    EXPECT_EQ (feed.history[2043], 1.0f);
    EXPECT_EQ (feed.history[2047], 5.0f);

    appendTunerSamples (feed, run.data(), 0);
    appendTunerSamples (feed, run.data(), -3);
    EXPECT_EQ (feed.historyCount, 5);

    appendTunerSamples (feed, run.data() + 10, 2045); // 11 .. 2055
    EXPECT_EQ (feed.historyCount, 2048);
    EXPECT_EQ (feed.history[0], 3.0f); // the two oldest dropped out
    EXPECT_EQ (feed.history[2], 5.0f);
    EXPECT_EQ (feed.history[3], 11.0f);
    EXPECT_EQ (feed.history[2047], 2055.0f);

    appendTunerSamples (feed, run.data(), 3000); // a run of 2048 or more replaces everything
    EXPECT_EQ (feed.history[0], 953.0f);
    EXPECT_EQ (feed.history[2047], 3000.0f);

    // the FIFO's ready samples come out in order, the second time across the wrap from 8191 to 0
    feed.prepare (48000.0);
    produce (feed, 1.0f, 8000);
    EXPECT_EQ (drainTunerFeed (feed), 8000);
    EXPECT_EQ (feed.fifo.getNumReady(), 0);
    EXPECT_EQ (feed.history[0], 5953.0f);
    EXPECT_EQ (feed.history[2047], 8000.0f);

    produce (feed, 10001.0f, 300);
    EXPECT_EQ (drainTunerFeed (feed), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (feed.history[(size_t) (1748 + i)], 10001.0f + (float) i) << i;
    EXPECT_EQ (feed.history[1747], 8000.0f);
    EXPECT_EQ (drainTunerFeed (feed), 0);
}
