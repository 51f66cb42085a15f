#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Delays the host-bypassed signal by the processor's latency, so that switching
    the host's bypass keeps the audio aligned. Memory is taken in prepare only. */
struct BypassDelay
{
    /** Sizes the delay lines; call off the audio thread. */
    void prepare (int numChannels, int delaySamples);

    /** Clears the delay lines. */
    void reset();

    /** Delays every channel of the buffer in place by the prepared number of samples. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Takes the buffer into the lines without changing it: fed with every processed block, the delay holds the
        latest input when a bypass begins, so a bypassed block never replays an earlier bypass. */
    void write (const juce::AudioBuffer<float>& buffer) noexcept;

    int getDelay() const noexcept { return delay; }

private:
    std::vector<std::vector<float>> lines;
    int delay = 0;
    int writePosition = 0;
};
