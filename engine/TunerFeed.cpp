#include "engine/TunerFeed.h"

#include <algorithm>
#include <cmath>

void TunerFeed::prepare (double baseRate)
{
    // the consumer reads sampleRate while it analyses, so it changes under the lock with the rest
    const std::scoped_lock lock (consumerLock);
    // limited before the conversion, so that no rate overflows an int; NaN gives 1
    const double ratio = std::round (baseRate / 6000.0);
    decimation = ratio > 1.0 ? (int) std::min (ratio, 1.0e6) : 1;
    sampleRate = baseRate / decimation;

    lowPass1.setLowPass (baseRate, 1000.0, 0.54);
    lowPass2.setLowPass (baseRate, 1000.0, 1.31);
    lowPass1.reset();
    lowPass2.reset();

    decimationCounter = 0;
    fifo.reset();
    history.assign (2048, 0.0f);
    historyCount = 0;
}

void TunerFeed::pushSample (float x) noexcept
{
    // the filters run on every sample, kept or not
    const float y = lowPass2.processSample (lowPass1.processSample (x));

    if (++decimationCounter < decimation)
        return;

    decimationCounter = 0;

    int start1, size1, start2, size2;
    fifo.prepareToWrite (1, start1, size1, start2, size2);

    if (size1 + size2 < 1)
        return;

    fifoBuffer[(size_t) (size1 > 0 ? start1 : start2)] = y;
    fifo.finishedWrite (1);
}
