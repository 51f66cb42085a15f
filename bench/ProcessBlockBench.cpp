// Real-time factor of the whole signal path: seconds of audio per second of CPU on one core ("x_realtime").

#include "bench/BenchSession.h"

#include <benchmark/benchmark.h>

namespace
{
void processBlocks (benchmark::State& state, BenchCase c)
{
    // Must precede the session, so that JUCE is still up when the session's processor is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    BenchSession session (c);

    for (auto _ : state)
        benchmark::DoNotOptimize (session.processNextBlock());

    // Each iteration stands for one block of audio, and the counter divides the total by the CPU
    // time: 64 samples at 48000 Hz are 1.33 ms, so 10 µs per block reads as about 133.
    state.counters["x_realtime"] =
        benchmark::Counter (c.blockSize / c.sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

// Registers the full grid during static initialisation, 3 x 5 x 2 x 2 x 2 = 120 cases.
const int registered = []
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 1, 32, 64, 256, 1024 })
            for (const bool stereo : { false, true })
                for (const bool grind : { true, false })
                    for (const bool moving : { false, true })
                    {
                        const BenchCase c{ rate, block, stereo, grind, moving };
                        benchmark::RegisterBenchmark (("processBlock/" + c.name()).c_str(), processBlocks, c);
                    }
    return 0;
}();
} // namespace
