/*
 * Runs the audio callback: guards the input, feeds the bypass delay and tuner, then carries the
 * buffer through the stages in place, a sub-block at a time. Control updates and the gain,
 * compressor, oversampled amplifier and grind, scoop and cabinet stages follow one another within
 * each sub-block, so their filter states and smoothers carry over from one to the next. The
 * oversampler has to exist beforehand, which prepareToPlay sees to. Meter values leave through
 * atomic-style stores at the end, or early when bypassed.
 */
#include "engine/BlockProcessing.h"

#include "engine/InputGuard.h"
#include "engine/KeldorBassProcessor.h"

#include <algorithm>

namespace
{
constexpr int subBlockLength = 32;
// The compressor takes a whole sub-block in one run, so a longer sub-block must still fit its
// limit.
static_assert (subBlockLength <= CompressorStage::maxRun);

} // namespace

void KeldorBassProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    restoredValueReport.deliverIfRequested (*this);

    const int numChannels = juce::jmin (getTotalNumOutputChannels(), 2, buffer.getNumChannels());
    const int numSamples = buffer.getNumSamples();

    jassert (oversampler != nullptr);
    if (oversampler == nullptr || numChannels == 0)
    {
        buffer.clear();
        return;
    }

    // no NaN, infinity or absurd level reaches a filter state, the tuner or the meters
    guardInputSamples (buffer, getTotalNumInputChannels());

    // outputs without an input of their own carry input 0
    for (int ch = getTotalNumInputChannels(); ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, buffer, 0, 0, numSamples);

    // Written before the bypass check, so the delay receives the input in both states and holds
    // recent signal when bypass is switched.
    bypassDelay.write (buffer);

    if (tunerEnabled.load())
    {
        const auto* input = buffer.getReadPointer (0);
        for (int i = 0; i < numSamples; ++i)
            tunerFeed.pushSample (input[i]);
    }

    if (bypassed.load())
    {
        const float peak = buffer.getMagnitude (0, numSamples);
        meterInput.store (peak);
        meterOutput.store (peak);
        meterGainReduction.store (0.0f);
        return;
    }

    // When this gives 1 for two output channels, only channel 0 runs through the chains and
    // channel 1 is filled from it after the loop.
    const int numProcessed =
        juce::jmin (numChannels, channelsWithOwnChains (getTotalNumInputChannels(), getTotalNumOutputChannels()));
    const bool secondIsCopy = numProcessed < numChannels;

    float inputPeak = 0.0f;
    float maxGainReduction = 0.0f;
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int pos = 0; pos < numSamples; pos += subBlockLength)
    {
        // The last sub-block may be shorter: 100 samples run as 32, 32, 32 and 4.
        const int n = juce::jmin (subBlockLength, numSamples - pos);

        updateControls (n);

        // grind activity; a path that wakes up starts from clear states
        const bool grindActive = smoothedGrind.getCurrentValue() > 1.0e-4f || smoothedGrind.isSmoothing();
        if (grindActive && !grindWasActive)
            for (auto& chain : grindChains)
                chain.reset();
        grindWasActive = grindActive;

        // input gain, held for the sub-block
        const float gainIn = inputGain (smoothedInputDb.getNextValue());
        // getNextValue already moved the ramp one sample; skipping n - 1 more keeps its duration
        // independent of the sub-block length.
        smoothedInputDb.skip (n - 1);
        for (int ch = 0; ch < numProcessed; ++ch)
            buffer.applyGain (ch, pos, n, gainIn);

        // compressor
        const auto levels = compressorStage.processRun (channels, numProcessed, pos, n, chainMath);
        inputPeak = std::max (inputPeak, levels.peak);
        maxGainReduction = std::max (maxGainReduction, levels.maxGainReductionDb);

        // amplifier and grind at four times the rate
        juce::dsp::AudioBlock<float> block (channels, (size_t) numProcessed, (size_t) pos, (size_t) n);
        auto upsampled = oversampler->processSamplesUp (block);

        // Two doubling stages turn 32 samples into 128 here, edited in the oversampler's own
        // memory until processSamplesDown writes them back to the block.
        for (int ch = 0; ch < numProcessed; ++ch)
        {
            runChains (ampChains[ch], grindActive ? &grindChains[ch] : nullptr,
                       upsampled.getChannelPointer ((size_t) ch), (int) upsampled.getNumSamples(), chainMath);
        }

        oversampler->processSamplesDown (block);

        // scoop
        for (int ch = 0; ch < numProcessed; ++ch)
            for (int i = pos; i < pos + n; ++i)
                channels[ch][i] = scoopCabFilters[ch].scoop.processSample (channels[ch][i]);

        // output gain, held for the sub-block
        const float gainOut = outputGain (smoothedOutputDb.getNextValue());
        smoothedOutputDb.skip (n - 1);
        for (int ch = 0; ch < numProcessed; ++ch)
            buffer.applyGain (ch, pos, n, gainOut);

        // cabinet
        for (int ch = 0; ch < numProcessed; ++ch)
            for (int i = pos; i < pos + n; ++i)
                channels[ch][i] = scoopCabFilters[ch].cab.processSample (channels[ch][i]);
    }

    if (secondIsCopy)
        buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

    // Muting comes after the processing, so filters and ramps keep running; the output meter then
    // reads 0 while the input meter still shows the playing level.
    if (tunerEnabled.load() && muteWhileTuning.load())
        buffer.clear();

    meterGainReduction.store (maxGainReduction);
    meterInput.store (inputPeak);
    meterOutput.store (buffer.getMagnitude (0, numSamples));

    for (int ch = numChannels; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);
}
