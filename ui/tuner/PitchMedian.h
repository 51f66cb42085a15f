#pragma once

/** Pushes an estimate into the tuner's ring of the last five and returns the median of what the ring holds:
    with k = min(count, 5) entries, the (k / 2)-th smallest counting from 0 (for two entries the higher one).
    count is the number pushed since the ring was last emptied; setting it to 0 empties the ring. */
float pushPitchAndTakeMedian (float (&ring)[5], int& count, float estimate);
