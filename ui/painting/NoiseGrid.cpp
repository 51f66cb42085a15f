/*
 * Fills a grid from a seeded generator and blends the four grid points around a position into one
 * smooth value.
 */
#include "ui/painting/NoiseGrid.h"

#include <juce_core/juce_core.h>

// The two extra points cover a partial last cell and its far edge: width 100 with cells of 32
// gives 3 + 2 = 5 columns, at 0 to 128.
NoiseGrid::NoiseGrid (int cellSizeToUse, int width, int height, int seed)
    : cols (width / cellSizeToUse + 2)
    , rows (height / cellSizeToUse + 2)
    , cellSize ((float) cellSizeToUse)
{
    juce::Random random (seed);
    values.resize ((size_t) (cols * rows));
    for (auto& v : values)
        v = random.nextFloat() * 2.0f - 1.0f;
}

float NoiseGrid::sample (float x, float y) const
{
    const float fx = x / cellSize;
    const int ix = (int) fx;
    const float tx = fx - (float) ix;
    // The curve is flat at 0 and 1, so neighbouring cells join without a crease; 0.25 becomes
    // 0.15625.
    const float sx = tx * tx * (3.0f - 2.0f * tx);
    const float fy = y / cellSize;
    const int iy = (int) fy;
    const float ty = fy - (float) iy;
    const float sy = ty * ty * (3.0f - 2.0f * ty);

    const int x0 = juce::jmin (ix, cols - 1), x1 = juce::jmin (ix + 1, cols - 1);
    const int y0 = juce::jmin (iy, rows - 1), y1 = juce::jmin (iy + 1, rows - 1);
    const auto v = [this] (int row, int col) { return values[(size_t) (row * cols + col)]; };

    const float top = v (y0, x0) + (v (y0, x1) - v (y0, x0)) * sx;
    const float bottom = v (y1, x0) + (v (y1, x1) - v (y1, x0)) * sx;
    return top + (bottom - top) * sy;
}
