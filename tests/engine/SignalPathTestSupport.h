#pragma once

// Helpers for the tests that run signals through the whole processor.

#include "engine/KeldorBassProcessor.h"
#include "tests/TestSignals.h"
#include "tools/render/OfflineRender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

/** One vector of samples per channel. */
using Channels = std::vector<std::vector<float>>;

/** A processor with numInputs inputs and numOutputs outputs (1 or 2) and these id=value settings, not prepared. */
inline std::unique_ptr<KeldorBassProcessor> makeProcessor (int numInputs, int numOutputs,
                                                           const juce::StringArray& settings = {})
{
    auto processor = std::make_unique<KeldorBassProcessor>();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numInputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOutputs));
    EXPECT_TRUE (processor->setBusesLayout (layout));
    EXPECT_EQ (offline::applyAssignments (*processor, settings), "");
    return processor;
}

/** Prepares for the rate and a largest block size, as a host does. */
inline void prepare (KeldorBassProcessor& processor, double sampleRate, int maximumBlockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

/** Runs one input vector per processor input through a prepared processor in host blocks of blockSize and
    returns one vector per output. */
inline Channels process (KeldorBassProcessor& processor, const Channels& inputs, int blockSize)
{
    const int numInputs = processor.getTotalNumInputChannels();
    const int numOutputs = processor.getTotalNumOutputChannels();
    const int length = inputs.empty() ? 0 : (int) inputs[0].size();

    juce::AudioBuffer<float> audio (juce::jmax (numInputs, numOutputs), length);
    audio.clear();
    for (int ch = 0; ch < numInputs; ++ch)
        audio.copyFrom (ch, 0, inputs[(size_t) juce::jmin (ch, (int) inputs.size() - 1)].data(), length);

    offline::processInBlocks (processor, audio, blockSize);

    Channels outputs ((size_t) numOutputs);
    for (int ch = 0; ch < numOutputs; ++ch)
        outputs[(size_t) ch].assign (audio.getReadPointer (ch), audio.getReadPointer (ch) + length);
    return outputs;
}

/** True when both hold the same floats bit for bit. */
inline bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

/** Index of the first sample whose bits differ, or -1. */
inline long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return (long) i;
    return a.size() == b.size() ? -1 : (long) std::min (a.size(), b.size());
}

/** Samples from..to - 1 of a vector. */
inline std::vector<float> slice (const std::vector<float>& s, size_t from, size_t to)
{
    return { s.begin() + (long) from, s.begin() + (long) std::min (to, s.size()) };
}

/** The whole vector is finite. */
inline bool allFinite (const std::vector<float>& s)
{
    return std::all_of (s.begin(), s.end(), [] (float v) { return std::isfinite (v); });
}
