/*
 * Keeps the latest estimates in a ring and sorts a copy for the median, so the next push still
 * overwrites the oldest entry.
 */
#include "ui/tuner/PitchMedian.h"

#include <algorithm>

float pushPitchAndTakeMedian (float (&ring)[5], int& count, float estimate)
{
    ring[count % 5] = estimate;
    ++count;

    // insertion sort of at most five values
    const int k = std::min (count, 5);
    float sorted[5];
    for (int i = 0; i < k; ++i)
    {
        int j = i;
        for (; j > 0 && sorted[j - 1] > ring[i]; --j)
            sorted[j] = sorted[j - 1];
        sorted[j] = ring[i];
    }
    return sorted[k / 2];
}
