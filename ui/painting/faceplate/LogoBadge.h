#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace Faceplate
{
/** The maker's mark, a stylised Q: three closed SVG paths whose union fits (0, 0) - (28.24, 31.98). */
const std::array<const char*, 3>& logoMarkPaths();

/** The minimum of alpha over a disc of radius r around every pixel (outside the image counts as 0). */
std::vector<juce::uint8> erodeAlpha (const std::vector<juce::uint8>& alpha, int width, int height, int r);

/** The badge alone on a cleared image of the plate's pixel size: the outline of the mark in aged ink with its
    shadow, lit rim, specks, stains, nicks and pits. */
juce::Image renderLogoBadge (float rs, int width, int height);
} // namespace Faceplate
