/*
 * Checks that randomAfterDraws yields the generator that drawing numbers one at a time would
 * leave, and that runInParallel runs each task once, on no more threads than asked for and with
 * the caller among them. The first test compares against a plain loop; the second counts runs and
 * collects thread ids.
 */
#include "ui/painting/ParallelTasks.h"
#include "ui/painting/RandomJump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

TEST (RandomJump, StartsWhereDrawingThatManyNumbersLeavesTheGenerator)
{
    for (const juce::int64 seed : { (juce::int64) 690614, (juce::int64) 20251109, (juce::int64) 0x7fffffffffff })
        for (const juce::uint64 draws : { 0u, 1u, 2u, 3u, 1000u, 1380u * 3u * 32u + 7u })
        {
            SCOPED_TRACE (juce::String (seed) + " after " + juce::String ((juce::int64) draws));
            juce::Random walked (seed);
            for (juce::uint64 i = 0; i < draws; ++i)
                walked.nextInt();
            auto jumped = randomAfterDraws (seed, draws);
            // A juce::Random's whole state is its seed, so equal seeds mean that all later numbers
            // agree too.
            EXPECT_EQ (jumped.getSeed(), walked.getSeed());
            EXPECT_EQ (jumped.nextFloat(), walked.nextFloat());
        }
}

TEST (ParallelTasks, RunsEveryTaskOnceOnTheThreadsAskedFor)
{
    for (const int threads : { 1, 3, 8 })
    {
        SCOPED_TRACE (threads);
        std::vector<std::atomic<int>> runs (100);
        std::mutex lock;
        std::set<std::thread::id> ids;
        std::vector<std::function<void()>> tasks;
        for (size_t i = 0; i < runs.size(); ++i)
            tasks.push_back (
                [&, i]
                {
                    ++runs[i];
                    // The set can't take concurrent inserts; the atomic counter above needs no
                    // lock.
                    const std::scoped_lock hold (lock);
                    ids.insert (std::this_thread::get_id());
                    std::this_thread::sleep_for (std::chrono::microseconds (200));
                });
        runInParallel (tasks, threads);
        for (const auto& r : runs)
            EXPECT_EQ (r.load(), 1);
        EXPECT_LE ((int) ids.size(), threads);
        EXPECT_TRUE (ids.count (std::this_thread::get_id()) == 1) << "the caller takes tasks too";
    }
}
