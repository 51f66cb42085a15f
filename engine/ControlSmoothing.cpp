#include "engine/KeldorBassProcessor.h"

#include <cmath>
#include <cstring>

namespace
{
/** True when the values are the same floats bit for bit (so 0 and -0 differ, as they may in a design). */
bool sameBits (const float* a, const float* b, size_t count) noexcept
{
    return std::memcmp (a, b, count * sizeof (float)) == 0;
}

template <size_t count>
bool sameBits (const float (&a)[count], const float (&b)[count]) noexcept
{
    return sameBits (a, b, count);
}
} // namespace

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
    // A design depends only on its smoothed values: where none of them moves, the chains already hold exactly
    // the design that redesigning would give, so only the first call after preparation designs them regardless.
    const float previousAmp[] = { smoothedDrive.getCurrentValue(), smoothedPresence.getCurrentValue(),
                                  smoothedBass.getCurrentValue(), smoothedTreble.getCurrentValue() };
    const float previousGrind = smoothedGrind.getCurrentValue();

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

    // scoop and cabinet, redesigned only where their values moved
    const float scoop = smoothedScoop.skip (numSamples);
    const float cab = smoothedCab.skip (numSamples);
    for (auto& filters : scoopCabFilters)
        filters.update (scoop, cab);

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

    const float currentAmp[] = { drive, presence, bass, treble };
    const bool firstDesign = numSamples == 0;
    const bool ampMoved = firstDesign || !sameBits (previousAmp, currentAmp);
    const bool grindMoved = firstDesign || !sameBits (&previousGrind, &grindValue, 1);

    for (int ch = 0; ch < 2; ++ch)
    {
        if (ampMoved)
            ampChains[ch].update (amp);
        if (grindMoved)
            grindChains[ch].update (grind);
    }
}
