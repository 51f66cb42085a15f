/*
 * Supplies a display's usable area and limits an editor scale to an area, where empty means no
 * limit.
 */
#include "ui/ScreenFit.h"

float fitScaleToArea (float scale, juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return scale;
    // The tighter side decides: 1380 x 745 gives 2.0 and 1.25, so 1.5 becomes 1.25.
    const float fits = juce::jmin ((float) area.getWidth() / 690.0f, (float) area.getHeight() / 596.0f);
    return juce::jlimit (0.7f, 2.0f, juce::jmin (scale, fits));
}

juce::Rectangle<int> usableDisplayArea()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForPoint (juce::Desktop::getMousePosition());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}
