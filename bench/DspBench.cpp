// Cost of the amplifier and grind stages per channel, in time per oversampled sample: run DravokBench by hand.

#include "engine/dsp/AmpChain.h"
#include "engine/dsp/GrindChain.h"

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

// Apart from the knobs set here, the settings keep the fixed values the processor runs them with.
AmpSettings ampSettings (float drive)
{
    AmpSettings s;
    s.drive = drive;
    s.presence = 6.0f;
    s.bass = applyBassTaper (8.5f);
    s.treble = 4.5f;
    return s;
}

GrindSettings grindSettings (float grind)
{
    GrindSettings s;
    s.amount = 0.5f * grind;
    return s;
}

void perOversampledSample (benchmark::State& state, double samplesPerIteration)
{
    state.counters["per_sample"] = benchmark::Counter (
        samplesPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Chain, typename Settings>
void processSampleCost (benchmark::State& state, const Settings& settings)
{
    Chain chain;
    chain.prepare (baseRate);
    chain.update (settings);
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

template <typename Chain, typename Settings>
void updateCost (benchmark::State& state, const Settings (&settings)[2])
{
    Chain chain;
    chain.prepare (baseRate);
    int i = 0;

    for (auto _ : state)
    {
        chain.update (settings[i ^= 1]);
        benchmark::DoNotOptimize (chain);
        benchmark::ClobberMemory();
    }
    perOversampledSample (state, oversampledPerUpdate);
}

void ampProcessSample (benchmark::State& state)
{
    processSampleCost<AmpChain> (state, ampSettings ((float) state.range (0)));
}

void grindProcessSample (benchmark::State& state)
{
    processSampleCost<GrindChain> (state, grindSettings (7.0f));
}

void ampUpdate (benchmark::State& state)
{
    const AmpSettings settings[2] = { ampSettings (3.0f), ampSettings (7.0f) };
    updateCost<AmpChain> (state, settings);
}

void grindUpdate (benchmark::State& state)
{
    const GrindSettings settings[2] = { grindSettings (3.0f), grindSettings (7.0f) };
    updateCost<GrindChain> (state, settings);
}
} // namespace

// drive 0 keeps most samples below the clipper's knee, drive 10 drives most of them into it
BENCHMARK (ampProcessSample)->Name ("AmpChain::processSample")->ArgName ("drive")->Arg (0)->Arg (5)->Arg (10);
BENCHMARK (grindProcessSample)->Name ("GrindChain::processSample");
BENCHMARK (ampUpdate)->Name ("AmpChain::update");
BENCHMARK (grindUpdate)->Name ("GrindChain::update");

BENCHMARK_MAIN();
