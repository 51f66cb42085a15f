// How long opening a web address holds the calling thread (the message thread in the window) while the desktop's
// opener stays at work: the stand-in opener on PATH sleeps for three seconds after it starts.

#include "platform/ShellOpen.h"
#include "tests/TemporaryFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
void openWhileTheOpenerStays (benchmark::State& state)
{
    const auto folder = makeUniqueTemporaryFolder ("dravok-bench-opener");
    const auto script = folder.getChildFile ("xdg-open");
    script.replaceWithText ("#!/bin/sh\nexec sleep 3\n", false, false, "\n");
    script.setExecutePermission (true);
    const auto previousPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", (folder.getFullPathName() + ":/usr/bin:/bin").toRawUTF8(), 1);

    const juce::URL address ("https://example.com/");
    for (auto _ : state)
        benchmark::DoNotOptimize (ShellOpen::openWebAddress (address));

    setenv ("PATH", previousPath.toRawUTF8(), 1);
    folder.deleteRecursively();
}
BENCHMARK (openWhileTheOpenerStays)
    ->Name ("ShellOpen/openWebAddress")
    ->Iterations (20)
    ->Repetitions (3)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);
} // namespace
