#pragma once

#include <functional>
#include <vector>

/** Runs every task once, on the calling thread and up to maxThreads - 1 threads of its own (0: as many as the
    machine has cores, at most 8), each taking the next task not yet taken. Returns when all have run; every thread
    it started has ended by then. */
void runInParallel (const std::vector<std::function<void()>>& tasks, int maxThreads = 0);

/** The number of threads runInParallel uses for maxThreads. */
int parallelThreadCount (int maxThreads);
