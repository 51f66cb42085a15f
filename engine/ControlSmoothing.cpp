#include "engine/KeldorBassProcessor.h"

#include "engine/BlockProcessing.h"

#include <cmath>

float KeldorBassProcessor::readParameter (int parameterIndex) noexcept
{
    // The framework's range conversion lets a NaN through, and one NaN in a filter state silences it for good.
    const float value = rawParameters[parameterIndex]->load();

    if (std::isfinite (value))
        lastGoodParameters[parameterIndex] = value;

    return lastGoodParameters[parameterIndex];
}

void KeldorBassProcessor::resetSmoother (juce::SmoothedValue<float>& smoother, int parameterIndex,
                                         double rampSeconds) noexcept
{
    // the rate the stages have just been prepared for
    smoother.reset (compressorStage.sampleRate, rampSeconds);
    smoother.setCurrentAndTargetValue (readParameter (parameterIndex));
}

void KeldorBassProcessor::updateControls (int numSamples) noexcept
{
    // targets
    smoothedComp.setTargetValue (readParameter (compIndex));
    smoothedDrive.setTargetValue (readParameter (ampDriveIndex));
    smoothedPresence.setTargetValue (readParameter (ampPresenceIndex));
    smoothedBass.setTargetValue (readParameter (ampBassIndex));
    smoothedTreble.setTargetValue (readParameter (ampTrebleIndex));
    smoothedGrind.setTargetValue (readParameter (grindOnIndex) > 0.5f ? readParameter (grindIndex) : 0.0f);
    smoothedOutputDb.setTargetValue (readParameter (outputIndex));
    smoothedInputDb.setTargetValue (readParameter (inputIndex));
    smoothedScoop.setTargetValue (readParameter (scoopIndex));
    smoothedCab.setTargetValue (readParameter (cabIndex) > 0.5f ? 1.0f : 0.0f);

    // compressor
    compressorStage.setAmount (smoothedComp.skip (numSamples));

    // stages of a channel that never runs are not designed; one that starts running catches up on its first update
    const int numOwn = channelsWithOwnChains (getTotalNumInputChannels(), getTotalNumOutputChannels());

    // scoop and cabinet, redesigned only where their values moved
    const float scoop = smoothedScoop.skip (numSamples);
    const float cab = smoothedCab.skip (numSamples);
    for (int ch = 0; ch < numOwn; ++ch)
        scoopCabFilters[ch].update (scoop, cab);

    // amplifier and grind
    const float drive = smoothedDrive.skip (numSamples);
    const float presence = smoothedPresence.skip (numSamples);
    const float bass = smoothedBass.skip (numSamples);
    const float treble = smoothedTreble.skip (numSamples);
    const float grindValue = smoothedGrind.skip (numSamples);

    // blend, output and the grind's drive, low cut, mid and tone keep the fixed values the settings start with
    AmpSettings amp;
    amp.drive = drive;
    amp.presence = presence;
    amp.bass = applyBassTaper (bass);
    amp.treble = treble;

    GrindSettings grind;
    grind.amount = 0.5f * grindValue;

    for (int ch = 0; ch < numOwn; ++ch)
    {
        ampChains[ch].update (amp);
        grindChains[ch].update (grind);
    }
}
