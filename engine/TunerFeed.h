#pragma once

#include "engine/dsp/Biquad.h"

#include <juce_core/juce_core.h>

#include <mutex>
#include <vector>

/** Hands the tuner's samples from the audio thread to the window: input channel 0 low-passed at 1 kHz,
    decimated to about 6000 Hz and written into a single-producer, single-consumer FIFO of 8192 floats.

    Threads: pushSample is the producer (audio thread); the view timer is the one consumer and owns history,
    scratch and historyCount. The two meet only at the FIFO's atomic indices, each written by one side.
    prepare also rewrites the read index and the consumer's storage, and a host may call it on a thread
    other than the message thread, so prepare and the consumer's whole tuner step (drain and analysis) hold
    consumerLock. The audio thread never takes it: prepare runs only while processing is stopped. */
struct TunerFeed
{
    juce::AbstractFifo fifo{ 8192 };
    std::vector<float> fifoBuffer = std::vector<float> (8192, 0.0f);
    std::vector<float> history;
    std::vector<float> scratch;
    int historyCount = 0;
    int decimation = 8;
    int decimationCounter = 0;
    double sampleRate = 6000.0;
    Biquad lowPass1;
    Biquad lowPass2;

    /** Taken by prepare and by the consumer around its use of the FIFO's read side, sampleRate and its storage. */
    std::mutex consumerLock;

    /** Sets decimation, tuner rate and filters for the base rate, empties the FIFO and zeroes the history.
        Allocates; call only while processing is stopped. */
    void prepare (double baseRate);

    /** Filters one base-rate sample and queues every decimation-th result; a full FIFO drops it. Audio thread. */
    void pushSample (float x) noexcept;
};
