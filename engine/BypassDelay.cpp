/*
 * Runs one ring buffer per channel, each exactly as long as the delay, so the slot about to be
 * overwritten holds the sample that is due out. A single write position serves all lines; process
 * and write both advance it by the block length modulo the delay, so they can alternate from block
 * to block.
 */
#include "engine/BypassDelay.h"

void BypassDelay::prepare (int numChannels, int delaySamples)
{
    delay = juce::jmax (0, delaySamples);
    lines.assign ((size_t) juce::jmax (0, numChannels), std::vector<float> ((size_t) delay, 0.0f));
    writePosition = 0;
}

void BypassDelay::reset()
{
    for (auto& line : lines)
        std::fill (line.begin(), line.end(), 0.0f);
    writePosition = 0;
}

void BypassDelay::process (juce::AudioBuffer<float>& buffer) noexcept
{
    // Zero-length lines have no slot to read or write, so the buffer passes through unchanged.
    if (delay == 0)
        return;

    const auto numChannels = juce::jmin ((int) lines.size(), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();
    auto position = writePosition;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        auto* line = lines[(size_t) channel].data();
        // Every channel starts from the same slot, since the shared position moves on only after
        // the last one.
        position = writePosition;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto delayed = line[position];
            line[position] = samples[i];
            samples[i] = delayed;
            if (++position == delay)
                position = 0;
        }
    }

    writePosition = position;
}

void BypassDelay::write (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (delay == 0)
        return;

    const auto numChannels = juce::jmin ((int) lines.size(), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();
    if (numChannels == 0)
        return;

    // only the last delay samples stay in the line: from where they start, at most two copies, or one by one
    // where there are too few for a copy to pay
    const auto kept = juce::jmin (numSamples, delay);
    // With delay 10, position 3 and 25 samples, the last 10 start at (3 + 15) % 10 = 8: two go to
    // slots 8 and 9, eight to slots 0 to 7, and the position ends at 8, where process would leave
    // it.
    const auto from = numSamples > delay ? (writePosition + (numSamples - kept)) % delay : writePosition;
    const auto first = juce::jmin (kept, delay - from);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel) + (numSamples - kept);
        auto* line = lines[(size_t) channel].data();
        if (kept < 8)
        {
            for (int i = 0, position = from; i < kept; ++i, position = position + 1 == delay ? 0 : position + 1)
                line[position] = samples[i];
            continue;
        }
        std::copy (samples, samples + first, line + from);
        std::copy (samples + first, samples + kept, line);
    }

    writePosition = from + kept >= delay ? from + kept - delay : from + kept;
}
