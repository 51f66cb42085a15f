#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace Faceplate
{
/** One horizontal pass of a radius-4 box blur from a into b, then one vertical pass from b back into a; near the
    borders each value is the mean of the samples that lie inside. */
void boxBlur (int w, int h, std::vector<float>& a, std::vector<float>& b);

/** The panel grown by 30 units on every side, within the view's bounds grown by 30. */
juce::Rectangle<int> glowAreaFor (juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

/** The cream bloom of the bright parts of the feet, the plate and the badge, one pixel per view unit over
    glowArea; a null image when there is no plate. */
juce::Image renderGlow (const juce::Image& plate, const juce::Image& extras, juce::Rectangle<int> panelArea,
                        juce::Rectangle<int> glowArea);
} // namespace Faceplate
