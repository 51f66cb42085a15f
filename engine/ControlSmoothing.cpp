#include "engine/KeldorBassProcessor.h"

#include "engine/BlockProcessing.h"
#include "engine/dsp/SameBits.h"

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
    // stages of a channel that never runs are not designed; one that starts running catches up on its first update
    const int numOwn = channelsWithOwnChains (getTotalNumInputChannels(), getTotalNumOutputChannels());

    // while no parameter moves and no ramp runs, an update would change nothing: every value it reads is the last
    // good one it read before
    if (controlsHeld && numOwn == heldChannels)
    {
        int i = 0;
        while (i < numParameters && sameBits (rawParameters[i]->load(), lastGoodParameters[i]))
            ++i;
        if (i == numParameters)
            return;
    }

    // targets
    smoothedComp.setTargetValue (readParameter (compIndex));
    smoothedDrive.setTargetValue (readParameter (ampDriveIndex));
    smoothedPresence.setTargetValue (readParameter (ampPresenceIndex));
    smoothedBass.setTargetValue (readParameter (ampBassIndex));
    smoothedTreble.setTargetValue (readParameter (ampTrebleIndex));
    const float grindKnob = readParameter (grindIndex);
    smoothedGrind.setTargetValue (readParameter (grindOnIndex) > 0.5f ? grindKnob : 0.0f);
    smoothedOutputDb.setTargetValue (readParameter (outputIndex));
    smoothedInputDb.setTargetValue (readParameter (inputIndex));
    smoothedScoop.setTargetValue (readParameter (scoopIndex));
    smoothedCab.setTargetValue (readParameter (cabIndex) > 0.5f ? 1.0f : 0.0f);

    // compressor
    compressorStage.setAmount (smoothedComp.skip (numSamples));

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

    // the gains' smoothers run in processBlock and need only their targets here
    heldChannels = numOwn;
    controlsHeld = !(smoothedComp.isSmoothing() || smoothedScoop.isSmoothing() || smoothedCab.isSmoothing() ||
                     smoothedDrive.isSmoothing() || smoothedPresence.isSmoothing() || smoothedBass.isSmoothing() ||
                     smoothedTreble.isSmoothing() || smoothedGrind.isSmoothing());
}
