#pragma once

#include <vector>

/** Value noise: a grid of random values in -1..1, sampled with smooth interpolation between the grid points. */
struct NoiseGrid
{
    /** A grid that covers width x height pixels with cells of cellSize pixels, filled from a fixed seed. */
    NoiseGrid (int cellSizeToUse, int width, int height, int seed);

    /** The smoothly interpolated value at (x, y) in pixels. */
    float sample (float x, float y) const;

    int cols = 0;
    int rows = 0;
    std::vector<float> values;
    float cellSize = 1.0f;
};
