#pragma once

#include "engine/dsp/ChainMath.h"
#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/InstructionSets.h"

/** The static gain computer: gain reduction in dB for a level in dB (threshold -10 dB, 4:1, 6 dB knee). */
float computeGainReductionDb (float levelDb) noexcept;

/** The input compressor at the base rate: a peak detector linked across the active channels, a soft-knee
    gain computer, two mixed release envelopes, automatic make-up gain and a level-dependent saturation with
    one DC blocker per channel. Single precision at run time. */
struct CompressorStage
{
    double sampleRate = 44100.0;
    float attackCoeff = 0.0f;
    float releaseSlowCoeff = 0.0f;
    float releaseFastCoeff = 0.0f;
    float envelopeSlow = 0.0f;
    float envelopeFast = 0.0f;
    float amount = 0.0f;
    float detectorBoostDb = 0.0f;
    float makeupOffsetDb = 0.0f;
    float detectorGain = 1.0f;
    float gainReductionDb = 0.0f;
    DcBlocker dcBlockers[2];

    /** Derives the ballistics and DC blockers for the base rate and clears the envelopes; off the audio thread. */
    void prepare (double newSampleRate) noexcept;

    /** Sets the "comp" amount (0..10, clamped) and the detector boost and make-up terms that follow from it; an
        unchanged amount computes nothing. */
    void setAmount (float value) noexcept;

    /** Compresses one sample instant in place: frame holds the samples of channel 0 and, when numChannels is 2,
        channel 1. Returns the frame peak before compression; gainReductionDb holds the new reduction. */
    float processFrame (float* frame, int numChannels) noexcept;

    /** The most sample instants processRun takes at once. */
    static constexpr int maxRun = 32;

    /** What a run gave: the largest frame peak before compression and the largest reduction in dB. */
    struct RunLevels
    {
        float peak = 0.0f;
        float maxGainReductionDb = 0.0f;
    };

    /** Compresses numSamples (at most maxRun) instants of channels 0 .. numChannels - 1 from start, in place: what
        processFrame does to each instant in turn, with the detector's logarithms and the gains' powers taken four
        at a time (ChainMath::vector: log10 composed as the C library composes log10f, the power the nearest float,
        both from double), or from the C library as processFrame takes them, bit for bit. gainReductionDb holds
        the last instant's reduction. Every code gives the same bits. */
    RunLevels processRun (float* const* channels, int numChannels, int start, int numSamples, ChainMath math,
                          ChainCode code = ChainCode::automatic) noexcept;

private:
    RunLevels runBody (float* const* channels, int numChannels, int start, int numSamples, ChainMath math) noexcept;
    RunLevels runSse2 (float* const* channels, int numChannels, int start, int numSamples, ChainMath math) noexcept;
    RunLevels runAvx2 (float* const* channels, int numChannels, int start, int numSamples, ChainMath math) noexcept;

    float detectorInput (float peak) const noexcept;
    float followLevel (float levelDb) noexcept;
    float saturate (float x, float gain, float reductionDb, int channel) noexcept;
};
