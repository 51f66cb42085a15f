// Cost of the tuner on the message thread: one pitch analysis of a full history, and one whole view tick with the
// tuner on (meters, read-out, drain of one tick's samples, analysis, note conversion).

#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "ui/KeldorBassView.h"
#include "ui/tuner/PitchEstimator.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <vector>

namespace
{
// The difference function costs the same whatever the signal; a plucked A1 takes the usual path through it.
void tunerAnalysis (benchmark::State& state)
{
    const double tunerRate = (double) state.range (0);
    const auto plucked = testsignals::pluck (55.0, tunerRate, 6000);
    const std::vector<float> history (plucked.end() - 2048, plucked.end());
    std::vector<float> scratch;
    for (auto _ : state)
        benchmark::DoNotOptimize (estimatePitch (history, tunerRate, scratch));
    state.SetLabel (estimatePitch (history, tunerRate, scratch).has_value() ? "estimate" : "no estimate");
}

void timerTickWithTunerOn (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 48000.0;
    constexpr int perTick = 1584; // 33 ms

    KeldorBassProcessor processor;
    processor.prepareToPlay (rate, 512);
    processor.tunerEnabled = true;
    KeldorBassView view (processor);
    view.tunerButton.setToggleState (true, juce::dontSendNotification);

    const auto tone = testsignals::pluck (55.0, rate, (int) rate * 4, 0.5f);
    size_t pos = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < perTick; ++i, pos = (pos + 1) % tone.size())
            processor.tunerFeed.pushSample (tone[pos]);
        processor.meterInput = 0.3f;
        state.ResumeTiming();
        view.timerCallback();
    }
    state.SetLabel ("shown " + view.tunerNoteName.toStdString() + juce::String (view.tunerOctave).toStdString());
}
} // namespace

BENCHMARK (tunerAnalysis)->Arg (6000)->Arg (6300)->Unit (benchmark::kMicrosecond);
BENCHMARK (timerTickWithTunerOn)->Unit (benchmark::kMicrosecond);
