#include "engine/KeldorBassProcessor.h"

#include "ui/KeldorBassEditor.h"

#include <cmath>

void KeldorBassProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    using Oversampling = juce::dsp::Oversampling<float>;

    // the old oversampler goes only once the new one exists
    oversampler = std::make_unique<Oversampling> (2, 2, Oversampling::filterHalfBandPolyphaseIIR, true, false);
    oversampler->initProcessing ((size_t) juce::jmax (maximumExpectedSamplesPerBlock, 32));

    setLatencySamples ((int) std::round (oversampler->getLatencyInSamples()));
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
