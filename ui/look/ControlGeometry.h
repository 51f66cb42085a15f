#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where the look-and-feel's standard controls put their parts; plain geometry, no painting. */
namespace ControlGeometry
{
/** (0.5, 0.5, width - 1, height - 1): a 1-wide outline on it falls on whole pixels. */
juce::Rectangle<float> insetBounds (int width, int height);

/** The toggle switch of a toggle button: its 28 x 15 track, its thumb and the text area left of it. */
struct ToggleSwitch
{
    juce::Rectangle<float> track, thumb, text;
};

/** The switch centred in the right-hand column (at most 30 wide) of a button of this size. */
ToggleSwitch toggleSwitch (float width, float height, bool on);

/** A tooltip of the given size placed beside the pointer, away from the nearer edges, kept inside the area. */
juce::Rectangle<int> tooltipBounds (juce::Point<int> pointer, juce::Rectangle<int> parentArea, int width, int height);

/** The columns of a popup menu item: a tick column, an arrow column (empty without a sub-menu) and the text. */
struct PopupColumns
{
    juce::Rectangle<int> tick, arrow, text;
};

/** The columns inside the item's inner area; a narrow item loses the text first, then the arrow, then the tick. */
PopupColumns popupColumns (juce::Rectangle<int> inner, bool hasSubMenu);

/** The length of the device selector's level bar: the fourth root of the level, of the width. */
float levelBarLength (float width, float level);
} // namespace ControlGeometry
