#pragma once

struct TunerFeed;

/** Appends a run of tuner samples to the feed's 2048-sample history, dropping its oldest; a run of 2048 or
    more replaces the whole history with its last 2048. Consumer side: hold the feed's consumerLock. */
void appendTunerSamples (TunerFeed& feed, const float* samples, int count);

/** Moves every sample ready in the feed's FIFO into its history (both runs of the ring) and frees their
    slots for the audio thread; returns the number moved. Consumer side: hold the feed's consumerLock. */
int drainTunerFeed (TunerFeed& feed);
