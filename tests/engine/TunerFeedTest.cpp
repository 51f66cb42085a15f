#include "engine/TunerFeed.h"
#include "tests/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <complex>
#include <limits>
#include <thread>
#include <utility>

using namespace testsignals;

namespace
{
// The consumer's side as the view's timer runs it: under the consumer lock, take everything ready (or at most
// maxCount) from the FIFO's two runs and advance the read index by what was taken.
std::vector<float> take (TunerFeed& feed, int maxCount = 1 << 30)
{
    const std::scoped_lock lock (feed.consumerLock);
    int start1, size1, start2, size2;
    feed.fifo.prepareToRead (std::min (maxCount, feed.fifo.getNumReady()), start1, size1, start2, size2);
    std::vector<float> out (feed.fifoBuffer.begin() + start1, feed.fifoBuffer.begin() + start1 + size1);
    out.insert (out.end(), feed.fifoBuffer.begin() + start2, feed.fifoBuffer.begin() + start2 + size2);
    feed.fifo.finishedRead (size1 + size2);
    return out;
}

void push (TunerFeed& feed, const std::vector<float>& in, size_t from = 0, size_t to = SIZE_MAX)
{
    for (size_t n = from; n < std::min (to, in.size()); ++n)
        feed.pushSample (in[n]);
}

// What the tuner should receive: the same input through a feed that is drained after every sample.
std::vector<float> drainedEverySample (double rate, const std::vector<float>& in)
{
    TunerFeed reference;
    reference.prepare (rate);
    std::vector<float> out;
    for (const auto x : in)
    {
        reference.pushSample (x);
        const auto got = take (reference);
        out.insert (out.end(), got.begin(), got.end());
    }
    return out;
}

// Two cookbook low-passes at 1 kHz, Q 0.54 and 1.31, from their analogue prototype and the bilinear transform.
double lowPassPairDb (double f, double rate)
{
    const std::complex<double> p (0.0, std::tan (pi * f / rate) / std::tan (pi * 1000.0 / rate));
    return toDb (std::abs (1.0 / ((p * p + p / 0.54 + 1.0) * (p * p + p / 1.31 + 1.0))));
}
} // namespace

TEST (TunerFeed, DecimationAndTunerRate)
{
    struct Case
    {
        double rate;
        int decimation;
        double tunerRate;
    };
    const Case cases[] = {
        { 44100, 7, 6300 },   { 48000, 8, 6000 }, { 88200, 15, 5880 }, { 96000, 16, 6000 }, { 192000, 32, 6000 },
        { 22050, 4, 5512.5 }, { 15000, 3, 5000 }, { 9000, 2, 4500 },   { 8999, 1, 8999 },   { 8000, 1, 8000 },
    };
    for (const auto& c : cases)
    {
        TunerFeed feed;
        feed.prepare (c.rate);
        EXPECT_EQ (feed.sampleRate, c.tunerRate) << c.rate;
        EXPECT_EQ (feed.history, std::vector<float> (2048, 0.0f));
        EXPECT_EQ (feed.historyCount, 0);

        // the first kept sample is the decimation-th, then every decimation-th
        const auto in = noise (101 * c.decimation);
        push (feed, in, 0, (size_t) c.decimation - 1);
        EXPECT_EQ (feed.fifo.getNumReady(), 0) << c.rate;
        push (feed, in, (size_t) c.decimation - 1, (size_t) c.decimation);
        EXPECT_EQ (feed.fifo.getNumReady(), 1) << c.rate;
        push (feed, in, (size_t) c.decimation);
        EXPECT_EQ (feed.fifo.getNumReady(), 101) << c.rate;
    }
}

TEST (TunerFeed, DecimationStaysAnIntForAnyRate)
{
    const std::pair<double, int> cases[] = {
        { std::numeric_limits<double>::quiet_NaN(), 1 },
        { -48000, 1 },
        { 0, 1 },
        { 1.0e12, 1000000 },
        { 1.0e300, 1000000 },
        { std::numeric_limits<double>::infinity(), 1000000 },
    };
    for (const auto& [rate, decimation] : cases)
    {
        TunerFeed feed;
        feed.prepare (rate);
        EXPECT_EQ (feed.decimation, decimation) << rate;
    }
}

TEST (TunerFeed, FullFifoDropsAndOrderSurvivesTheWrap)
{
    // at 8 kHz every sample is kept, so input and FIFO positions line up
    const double rate = 8000;
    const auto in = noise (9200, 0.7f);
    const auto expected = drainedEverySample (rate, in);
    ASSERT_EQ (expected.size(), in.size());

    TunerFeed feed;
    feed.prepare (rate);
    push (feed, in, 0, 8192);
    EXPECT_EQ (feed.fifo.getNumReady(), 8191) << "one slot stays free";
    push (feed, in, 8192, 8292);
    EXPECT_EQ (feed.fifo.getNumReady(), 8191) << "a full FIFO drops";

    const auto first = take (feed, 1000);
    EXPECT_EQ (first, std::vector<float> (expected.begin(), expected.begin() + 1000));

    // the next 500 kept samples go into the freed space, across the end of the buffer
    push (feed, in, 8292, 8792);
    EXPECT_EQ (feed.fifo.getNumReady(), 7691);
    auto rest = expected;
    rest.erase (rest.begin() + 8792, rest.end());
    rest.erase (rest.begin() + 8191, rest.begin() + 8292);
    rest.erase (rest.begin(), rest.begin() + 1000);
    EXPECT_EQ (take (feed), rest);

    // a new preparation empties the FIFO and accepts 8191 again
    push (feed, in, 0, 100);
    feed.prepare (rate);
    EXPECT_EQ (feed.fifo.getNumReady(), 0);
    push (feed, in, 0, 8192);
    EXPECT_EQ (take (feed), std::vector<float> (expected.begin(), expected.begin() + 8191));
}

TEST (TunerFeed, PassesTheBassAndCutsAbove1kHz)
{
    const double rate = 44100, tunerRate = 6300;
    auto measuredDb = [&] (double f)
    {
        TunerFeed feed;
        feed.prepare (rate);
        push (feed, sine (f, rate, (int) rate, 0.5f));
        const auto out = take (feed);
        EXPECT_EQ (out.size(), 6300u);
        return toDb (sineAmplitude (out, out.size() / 2, f, tunerRate) / 0.5);
    };
    for (const double f : { 100.0, 500.0, 1000.0, 3000.0 })
        EXPECT_NEAR (measuredDb (f), lowPassPairDb (f, rate), 0.01) << f << " Hz";

    EXPECT_NEAR (measuredDb (100.0), 0.0, 0.01);
    EXPECT_LT (measuredDb (3000.0), -35.0);
}

TEST (TunerFeed, PreparationOnAnotherThreadDoesNotOverlapTheConsumer)
{
    // A host thread prepares again and again and runs the producer in between; the consumer drains and appends
    // to its history as the view's timer does. Each round feeds a constant of its own sign, whose low-passed
    // samples keep that sign, so a read that mixed two rounds, or an index left over from before a
    // preparation, shows.
    TunerFeed feed;
    feed.prepare (8000);
    std::atomic<bool> done{ false };
    std::atomic<int> pushedSincePreparation{ 0 };
    std::atomic<int> mixedReads{ 0 }, overlongReads{ 0 }, badHistories{ 0 }, reads{ 0 };

    std::thread host (
        [&]
        {
            for (int round = 0; round < 1000; ++round)
            {
                feed.prepare (round % 3 == 0 ? 44100.0 : 8000.0);
                pushedSincePreparation = 0;
                const float value = round % 2 == 0 ? 0.5f : -0.5f;
                const int count = 500 + (round * 7919) % 12000;
                for (int n = 0; n < count; ++n)
                {
                    ++pushedSincePreparation;
                    feed.pushSample (value);
                }
            }
            done = true;
        });

    while (!done)
    {
        const std::scoped_lock lock (feed.consumerLock);
        const int ready = feed.fifo.getNumReady();
        if (ready > pushedSincePreparation.load())
            ++overlongReads;

        int start1, size1, start2, size2;
        feed.fifo.prepareToRead (ready, start1, size1, start2, size2);
        std::vector<float> got (feed.fifoBuffer.begin() + start1, feed.fifoBuffer.begin() + start1 + size1);
        got.insert (got.end(), feed.fifoBuffer.begin() + start2, feed.fifoBuffer.begin() + start2 + size2);
        feed.fifo.finishedRead (size1 + size2);

        if (!got.empty() && !std::all_of (got.begin(), got.end(), [&] (float v) { return v * got.front() > 0.0f; }))
            ++mixedReads;

        const auto count = (int) got.size();
        if (feed.history.size() != 2048 || feed.historyCount < 0 || feed.historyCount > 2048)
            ++badHistories;
        else if (count >= 2048)
        {
            std::copy (got.end() - 2048, got.end(), feed.history.begin());
            feed.historyCount = 2048;
        }
        else
        {
            std::copy (feed.history.begin() + count, feed.history.end(), feed.history.begin());
            std::copy (got.begin(), got.end(), feed.history.end() - count);
            feed.historyCount = std::min (feed.historyCount + count, 2048);
        }
        ++reads;
    }
    host.join();

    EXPECT_GT (reads.load(), 10);
    EXPECT_EQ (mixedReads.load(), 0);
    EXPECT_EQ (overlongReads.load(), 0);
    EXPECT_EQ (badHistories.load(), 0);
}

TEST (TunerFeed, TheTunerRateStaysWhileTheConsumerHoldsItsLock)
{
    // The consumer analyses its history at sampleRate; a preparation on a host thread must wait for the
    // analysis to end before it changes the rate, as it does for the FIFO and the history.
    TunerFeed feed;
    feed.prepare (48000.0);
    std::atomic<bool> prepared{ false };
    std::thread host;
    {
        const std::scoped_lock lock (feed.consumerLock);
        host = std::thread (
            [&]
            {
                feed.prepare (44100.0);
                prepared = true;
            });
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        EXPECT_FALSE (prepared.load());
        EXPECT_EQ (feed.sampleRate, 6000.0);
    }
    host.join();
    EXPECT_EQ (feed.sampleRate, 6300.0);
}
