// Cost of the amplifier and grind stages per channel, in time per oversampled sample: run DravokBench by hand.

#include "engine/AmpChain.h"
#include "engine/GrindChain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{
constexpr double baseRate = 48000.0;
constexpr int blockLength = 4096;

// One update serves a sub-block of 32 base-rate samples, 128 at the oversampled rate.
constexpr int oversampledPerUpdate = 128;

std::vector<float> bassLikeNoise()
{
    std::vector<float> s (blockLength);
    uint32_t state = 0x12345678u;
    float smooth = 0.0f;
    for (auto& v : s)
    {
        state = state * 1664525u + 1013904223u;
        smooth += 0.05f * ((float) state / 4294967296.0f - 0.5f - smooth);
        v = 4.0f * smooth;
    }
    return s;
}

AmpSettings ampSettings (float drive)
{
    AmpSettings s;
    s.drive = drive;
    s.presence = 6.0f;
    s.bass = applyBassTaper (8.5f);
    s.treble = 4.5f;
    s.blend = 10.0f;
    s.output = 5.0f;
    return s;
}

GrindSettings grindSettings (float grind)
{
    GrindSettings s;
    s.drive = 7.0f;
    s.lowCut = 581.0f;
    s.mid = 4.0f;
    s.tone = 5.0f;
    s.amount = 0.5f * grind;
    return s;
}

void perOversampledSample (benchmark::State& state, double samplesPerIteration)
{
    state.counters["per_sample"] = benchmark::Counter (
        samplesPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ampProcessSample (benchmark::State& state)
{
    AmpChain chain;
    chain.prepare (baseRate);
    chain.update (ampSettings ((float) state.range (0)));
    const auto input = bassLikeNoise();

    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const auto x : input)
            sum += chain.processSample (x);
        benchmark::DoNotOptimize (sum);
    }
    perOversampledSample (state, blockLength);
}

void grindProcessSample (benchmark::State& state)
{
    GrindChain chain;
    chain.prepare (baseRate);
    chain.update (grindSettings (7.0f));
    const auto input = bassLikeNoise();

    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const auto x : input)
            sum += chain.processSample (x);
        benchmark::DoNotOptimize (sum);
    }
    perOversampledSample (state, blockLength);
}

void ampUpdate (benchmark::State& state)
{
    AmpChain chain;
    chain.prepare (baseRate);
    const AmpSettings settings[2] = { ampSettings (3.0f), ampSettings (7.0f) };
    int i = 0;

    for (auto _ : state)
    {
        chain.update (settings[i ^= 1]);
        benchmark::DoNotOptimize (chain);
        benchmark::ClobberMemory();
    }
    perOversampledSample (state, oversampledPerUpdate);
}

void grindUpdate (benchmark::State& state)
{
    GrindChain chain;
    chain.prepare (baseRate);
    const GrindSettings settings[2] = { grindSettings (3.0f), grindSettings (7.0f) };
    int i = 0;

    for (auto _ : state)
    {
        chain.update (settings[i ^= 1]);
        benchmark::DoNotOptimize (chain);
        benchmark::ClobberMemory();
    }
    perOversampledSample (state, oversampledPerUpdate);
}
} // namespace

// drive 0 keeps most samples below the clipper's knee, drive 10 drives most of them into it
BENCHMARK (ampProcessSample)->Name ("AmpChain::processSample")->ArgName ("drive")->Arg (0)->Arg (5)->Arg (10);
BENCHMARK (grindProcessSample)->Name ("GrindChain::processSample");
BENCHMARK (ampUpdate)->Name ("AmpChain::update");
BENCHMARK (grindUpdate)->Name ("GrindChain::update");

BENCHMARK_MAIN();
