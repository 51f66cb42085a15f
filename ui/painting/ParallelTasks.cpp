/*
 * Hands out tasks through one atomic counter that the calling thread and its helpers draw from
 * until it passes the end.
 */
#include "ui/painting/ParallelTasks.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

int parallelThreadCount (int maxThreads)
{
    if (maxThreads > 0)
        return maxThreads;
    // hardware_concurrency may return 0 when the count is unknown; the clamp then gives 1.
    return std::clamp ((int) std::thread::hardware_concurrency(), 1, 8);
}

void runInParallel (const std::vector<std::function<void()>>& tasks, int maxThreads)
{
    std::atomic<size_t> next{ 0 };
    const auto work = [&]
    {
        for (size_t i = next++; i < tasks.size(); i = next++)
            tasks[i]();
    };

    const auto wanted = (size_t) std::min ((size_t) parallelThreadCount (maxThreads), tasks.size());
    std::vector<std::thread> helpers;
    try
    {
        // The calling thread counts as one: 3 tasks with 8 threads allowed start 2 helpers.
        while (helpers.size() + 1 < wanted)
            helpers.emplace_back (work);
    }
    catch (const std::system_error&)
    {
        // Fewer threads than asked for: the ones there are take the tasks between them.
    }
    work();
    for (auto& helper : helpers)
        helper.join();
}
