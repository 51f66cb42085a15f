#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The largest input magnitude the signal path takes: +120 dBFS, far above anything a converter or a mix bus
    delivers. A larger sample would leave the 8 Hz DC blockers ringing for seconds and can overflow the
    filters downstream. */
inline constexpr float inputSampleLimit = 1.0e6f;

/** Makes the first numChannels channels of the buffer safe for the signal path's states: NaN and infinite
    samples become 0 and finite samples beyond inputSampleLimit are limited to it. A block without such
    samples is only read, so a buffer flagged clear stays flagged. */
void guardInputSamples (juce::AudioBuffer<float>& buffer, int numChannels) noexcept;
