#pragma once

#include "engine/dsp/RunChains.h"

/** How many channels run through stages of their own: with one input and two outputs both channels enter the
    path equal and meet identically designed states, so the path runs once and the second channel takes the
    result; otherwise every active channel (at most two) runs. */
inline int channelsWithOwnChains (int numInputs, int numOutputs) noexcept
{
    return numOutputs >= 2 && numInputs != 1 ? 2 : 1;
}
