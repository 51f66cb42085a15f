#include "engine/KeldorBassProcessor.h"

#include "ui/KeldorBassEditor.h"

#include <cmath>

namespace
{
/** The rate the stages start with, also used when a host announces none that a filter can be designed for. */
constexpr double fallbackSampleRate = 44100.0;
} // namespace

std::unique_ptr<juce::dsp::Oversampling<float>> KeldorBassProcessor::makeOversampler()
{
    using Oversampling = juce::dsp::Oversampling<float>;
    return std::make_unique<Oversampling> (2, 2, Oversampling::filterHalfBandPolyphaseIIR, true, false);
}

int KeldorBassProcessor::latencySamplesOf (const juce::dsp::Oversampling<float>& stages)
{
    return (int) std::round (stages.getLatencyInSamples());
}

void KeldorBassProcessor::prepareToPlay (double hostSampleRate, int maximumExpectedSamplesPerBlock)
{
    // A rate that is no finite positive number would make the coefficients NaN, and every output sample.
    const double sampleRate =
        std::isfinite (hostSampleRate) && hostSampleRate > 0.0 ? hostSampleRate : fallbackSampleRate;

    // the old oversampler goes only once the new one exists
    oversampler = makeOversampler();
    oversampler->initProcessing ((size_t) juce::jmax (maximumExpectedSamplesPerBlock, 32));

    setLatencySamples (latencySamplesOf (*oversampler));
    bypassDelay.prepare (getTotalNumOutputChannels(), getLatencySamples());
    tunerFeed.prepare (sampleRate);

    startFresh (sampleRate);

    // A prepared processor is likely to be shown: its first editor then finds the faceplate rendered.
    KeldorBassEditor::prepareFaceplate (uiScale.load());
}

void KeldorBassProcessor::reset()
{
    // Hosts call this on a transport stop or a deactivation, possibly on the audio thread: it clears what
    // preparing clears, without allocating. The tuner's FIFO and history belong to the window and stay.
    if (oversampler == nullptr)
        return;

    oversampler->reset();
    bypassDelay.reset();
    tunerFeed.lowPass1.reset();
    tunerFeed.lowPass2.reset();
    tunerFeed.decimationCounter = 0;

    startFresh (compressorStage.sampleRate);
}

void KeldorBassProcessor::startFresh (double sampleRate) noexcept
{
    compressorStage.prepare (sampleRate);

    for (int ch = 0; ch < 2; ++ch)
    {
        ampChains[ch].prepare (sampleRate);
        grindChains[ch].prepare (sampleRate);
        scoopCabFilters[ch].prepare (sampleRate);
    }

    resetSmoother (smoothedComp, compIndex, 0.05);
    resetSmoother (smoothedDrive, ampDriveIndex, 0.05);
    resetSmoother (smoothedPresence, ampPresenceIndex, 0.05);
    resetSmoother (smoothedBass, ampBassIndex, 0.05);
    resetSmoother (smoothedTreble, ampTrebleIndex, 0.05);
    resetSmoother (smoothedGrind, grindIndex, 0.03);
    if (readParameter (grindOnIndex) <= 0.5f)
        smoothedGrind.setCurrentAndTargetValue (0.0f);
    resetSmoother (smoothedOutputDb, outputIndex, 0.05);
    resetSmoother (smoothedInputDb, inputIndex, 0.05);
    resetSmoother (smoothedScoop, scoopIndex, 0.05);
    resetSmoother (smoothedCab, cabIndex, 0.08);

    grindWasActive = smoothedGrind.getCurrentValue() > 0.0f;

    // the smoothers were set directly: the next update is a full one
    controlsHeld = false;
    updateControls (0);
}
