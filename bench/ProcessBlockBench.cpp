// Real-time factor of the whole signal path: seconds of audio per second of CPU on one core ("x_realtime").

#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
struct Case
{
    double sampleRate;
    int blockSize;
    bool stereoInput;
    bool grindOn;
    bool moving;
};

void setPlain (KeldorBassProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void processBlocks (benchmark::State& state, Case c)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto processor = std::make_unique<KeldorBassProcessor>();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.stereoInput ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor->setBusesLayout (layout);
    setPlain (*processor, "grindOn", c.grindOn ? 1.0f : 0.0f);
    processor->setRateAndBufferSizeDetails (c.sampleRate, c.blockSize);
    processor->prepareToPlay (c.sampleRate, c.blockSize);

    // ten seconds of bass line, looped; the second channel slightly different
    const int length = (int) (10.0 * c.sampleRate) / c.blockSize * c.blockSize;
    const auto left = testsignals::bassLine (c.sampleRate, length, 0.5f);
    const auto right = testsignals::bassLine (c.sampleRate, length, 0.4f, 0.3);

    juce::AudioBuffer<float> buffer (2, c.blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    int blockIndex = 0;

    for (auto _ : state)
    {
        if (c.moving)
        {
            // host automation: every knob and both gains follow slow sweeps, a new value every block
            const auto t = (float) (blockIndex++ * c.blockSize / c.sampleRate);
            const auto sweep = [t] (float period) { return 0.5f + 0.5f * std::sin (6.2831853f * t / period); };
            setPlain (*processor, "comp", 10.0f * sweep (1.3f));
            setPlain (*processor, "ampDrive", 10.0f * sweep (1.7f));
            setPlain (*processor, "ampPresence", 10.0f * sweep (2.1f));
            setPlain (*processor, "ampBass", 10.0f * sweep (2.3f));
            setPlain (*processor, "ampTreble", 10.0f * sweep (1.9f));
            setPlain (*processor, "grind", 10.0f * sweep (1.1f));
            setPlain (*processor, "scoop", 10.0f * sweep (2.9f));
            setPlain (*processor, "input", -12.0f + 24.0f * sweep (3.1f));
            setPlain (*processor, "output", -12.0f + 12.0f * sweep (3.7f));
        }

        buffer.copyFrom (0, 0, left.data() + position, c.blockSize);
        buffer.copyFrom (1, 0, right.data() + position, c.blockSize);
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position = (position + c.blockSize) % length;
    }

    state.counters["x_realtime"] =
        benchmark::Counter (c.blockSize / c.sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

const int registered = []
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const int block : { 32, 64, 256, 1024 })
            for (const bool stereo : { false, true })
                for (const bool grind : { true, false })
                    for (const bool moving : { false, true })
                    {
                        const auto name = "processBlock/" + std::to_string ((int) rate) +
                                          "/block:" + std::to_string (block) +
                                          (stereo ? "/stereo-stereo" : "/mono-stereo") +
                                          (grind ? "/grind-on" : "/grind-off") + (moving ? "/moving" : "/still");
                        benchmark::RegisterBenchmark (name.c_str(), processBlocks,
                                                      Case{ rate, block, stereo, grind, moving });
                    }
    return 0;
}();
} // namespace
