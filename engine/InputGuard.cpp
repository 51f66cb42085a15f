/*
 * Checks each requested channel in a read-only pass and rewrites only a channel that holds an
 * unusable sample.
 */
#include "engine/InputGuard.h"

#include <cmath>

void guardInputSamples (juce::AudioBuffer<float>& buffer, int numChannels) noexcept
{
    // A cleared buffer holds only zeros, so there is nothing to limit.
    if (buffer.hasBeenCleared())
        return;

    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < juce::jmin (numChannels, buffer.getNumChannels()); ++ch)
    {
        const float* samples = buffer.getReadPointer (ch);

        // false for NaN as well; the scan alone runs for every block
        bool safe = true;
        for (int i = 0; i < numSamples; ++i)
            safe &= std::abs (samples[i]) <= inputSampleLimit;

        if (safe)
            continue;

        float* fixable = buffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
        {
            const float x = fixable[i];
            // Infinity is caught before the limit applies: -3e6 becomes -1e6, but -inf becomes 0.
            if (std::isnan (x) || std::isinf (x))
                fixable[i] = 0.0f;
            else if (std::abs (x) > inputSampleLimit)
                fixable[i] = std::copysign (inputSampleLimit, x);
        }
    }
}
