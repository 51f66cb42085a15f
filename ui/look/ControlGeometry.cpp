/*
 * Turns control sizes, pointer positions and levels into the rectangles and lengths that the
 * painting code fills. The functions share no state, so each result depends on its arguments alone
 * and they can be called in any order.
 */
#include "ui/look/ControlGeometry.h"

#include <cmath>

namespace ControlGeometry
{
juce::Rectangle<float> insetBounds (int width, int height)
{
    return { 0.5f, 0.5f, (float) juce::jmax (0, width - 1), (float) juce::jmax (0, height - 1) };
}

ToggleSwitch toggleSwitch (float width, float height, bool on)
{
    const float column = juce::jmin (width, 30.0f);
    // A 100 x 24 button has column 30, so the track starts at 70 + 1 = 71 and the text gets 64.
    const float x0 = (width - column) + (column - 28.0f) * 0.5f;
    const float y0 = (height - 15.0f) * 0.5f;
    return { { x0, y0, 28.0f, 15.0f },
             { x0 + (on ? 15.5f : 2.5f), y0 + 2.5f, 10.0f, 10.0f },
             { 0.0f, 0.0f, juce::jmax (0.0f, width - column - 6.0f), height } };
}

juce::Rectangle<int> tooltipBounds (juce::Point<int> pointer, juce::Rectangle<int> parentArea, int width, int height)
{
    const int x = pointer.x > parentArea.getCentreX() ? pointer.x - width - 12 : pointer.x + 24;
    const int y = pointer.y > parentArea.getCentreY() ? pointer.y - height - 6 : pointer.y + 6;
    return juce::Rectangle<int> (x, y, width, height).constrainedWithin (parentArea);
}

PopupColumns popupColumns (juce::Rectangle<int> inner, bool hasSubMenu)
{
    auto rest = inner;
    rest.removeFromLeft (8);
    const auto tick = rest.removeFromLeft (16);
    rest.removeFromLeft (6);
    const auto arrow = hasSubMenu ? rest.removeFromRight (12)
                                  : juce::Rectangle<int> (rest.getRight(), rest.getY(), 0, rest.getHeight());
    // With inner 100 wide at x = 0 and a sub-menu, the tick takes 8 to 24, the text 30 to 82 and
    // the arrow 88 to 100.
    return { tick, arrow, rest.withWidth (juce::jmax (0, rest.getWidth() - 6)) };
}

float levelBarLength (float width, float level)
{
    // The root makes quiet levels visible: 0.0625 fills half the width. Levels above 1 stop at
    // full width.
    return juce::jlimit (0.0f, width, width * std::pow (juce::jmax (0.0f, level), 0.25f));
}
} // namespace ControlGeometry
