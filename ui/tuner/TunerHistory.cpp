/*
 * Slides FIFO samples into a flat history, oldest first and newest at the end, so it reads without
 * wrapping.
 */
#include "ui/tuner/TunerHistory.h"

#include "engine/TunerFeed.h"

#include <algorithm>

namespace
{
constexpr int historyLength = 2048;
} // namespace

void appendTunerSamples (TunerFeed& feed, const float* samples, int count)
{
    if (count <= 0)
        return;

    // samples exist only after a preparation, which sizes the history; never index past it all the same
    if (feed.history.size() != (size_t) historyLength)
    {
        feed.history.assign (historyLength, 0.0f);
        feed.historyCount = 0;
    }

    auto* history = feed.history.data();
    if (count >= historyLength)
    {
        std::copy (samples + count - historyLength, samples + count, history);
        feed.historyCount = historyLength;
        return;
    }

    // The regions overlap, which a forward copy allows because the destination starts first; count
    // 512 moves 1536 samples down.
    std::copy (history + count, history + historyLength, history);
    std::copy (samples, samples + count, history + historyLength - count);
    // Until this reaches 2048, only the last historyCount entries are real samples.
    feed.historyCount = std::min (feed.historyCount + count, historyLength);
}

int drainTunerFeed (TunerFeed& feed)
{
    const int ready = feed.fifo.getNumReady();
    int start1, size1, start2, size2;
    feed.fifo.prepareToRead (ready, start1, size1, start2, size2);
    appendTunerSamples (feed, feed.fifoBuffer.data() + start1, size1);
    // The wrapped run is newer, so it goes second; without a wrap its size is 0 and nothing is
    // appended.
    appendTunerSamples (feed, feed.fifoBuffer.data() + start2, size2);
    // Releasing slots before the copies would let the writer overwrite them.
    feed.fifo.finishedRead (size1 + size2);
    return size1 + size2;
}
