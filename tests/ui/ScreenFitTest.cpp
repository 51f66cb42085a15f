#include "ui/ScreenFit.h"
#include "tests/ui/UiTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
// What the standalone program's window adds around the editor: title bar and border, with and without the notice
// of the muted input above the editor.
const juce::BorderSize<int> standaloneWindow{ 30, 4, 4, 4 };
const juce::BorderSize<int> standaloneMuted{ 60, 4, 4, 4 };
} // namespace

TEST (ScreenFit, TakesTheLargestScaleAtWhichTheViewAndItsWindowFitTheUsableArea)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> area;
        juce::BorderSize<int> decorations;
        float expected;
    };
    const Case cases[] = {
        { 2.0f, { 0, 0, 1920, 1200 }, {}, 2.0f },                           // 1380 x 1192 fits
        { 2.0f, { 0, 0, 1280, 800 }, {}, 800.0f / 596.0f },                 // the height limits: 926 x 800
        { 2.0f, { 0, 24, 1280, 776 }, {}, 776.0f / 596.0f },                // below a panel
        { 1.5f, { 0, 0, 900, 1600 }, {}, 900.0f / 690.0f },                 // the width limits
        { 1.0f, { 0, 0, 1280, 800 }, {}, 1.0f },                            // smaller than the screen: as stored
        { 2.0f, { 0, 0, 400, 300 }, {}, 0.7f },                             // not even 70 % fits
        { 1.7f, {}, {}, 1.7f },                                             // no display known
        { 2.0f, { 0, 0, 1920, 1200 }, standaloneWindow, 1166.0f / 596.0f }, // 1350 x 1166 in a 1358 x 1200 window
        { 2.0f, { 0, 0, 1920, 1200 }, standaloneMuted, 1136.0f / 596.0f },
        { 2.0f, { 0, 0, 1920, 1080 }, standaloneWindow, 1046.0f / 596.0f },
        { 2.0f, { 0, 0, 1280, 800 }, standaloneMuted, 736.0f / 596.0f },
        { 1.9f, { 0, 0, 1920, 1300 }, standaloneWindow, 1.9f },           // room for the stored scale
        { 1.5f, { 0, 0, 900, 1600 }, standaloneWindow, 892.0f / 690.0f }, // the borders take from the width
        { 2.0f, { 0, 0, 500, 460 }, standaloneMuted, 0.7f },              // a window of 70 % is 491 x 481
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString() + " less " + juce::String (c.decorations.getTopAndBottom()));
        const float s = fitScaleToArea (c.scale, c.area, c.decorations);
        EXPECT_FLOAT_EQ (s, c.expected);
        if (c.expected > 0.7f && !c.area.isEmpty())
        {
            EXPECT_LE (juce::roundToInt (690.0f * s) + c.decorations.getLeftAndRight(), c.area.getWidth());
            EXPECT_LE (juce::roundToInt (596.0f * s) + c.decorations.getTopAndBottom(), c.area.getHeight());
        }
    }
}

TEST (ScreenFit, TheRoomOfAResizeReachesFromTheEdgesThatStayToTheAreasFarSides)
{
    struct Case
    {
        juce::Rectangle<int> editor;
        juce::BorderSize<int> decorations;
        bool anchoredRight, anchoredBottom;
        juce::Rectangle<int> expected;
    };
    const juce::Rectangle<int> area{ 0, 0, 1920, 1080 };
    const Case cases[] = {
        // The corner resizer: the top-left stays, the window's border below and right takes its share.
        { { 618, 258, 690, 596 }, standaloneWindow, false, false, { 618, 258, 1298, 818 } },
        // Dragged from the top-left edge: the bottom-right stays, the title bar takes its share above.
        { { 618, 258, 690, 596 }, standaloneWindow, true, true, { 4, 30, 1304, 824 } },
        { { 618, 258, 690, 596 }, standaloneWindow, true, false, { 4, 258, 1304, 818 } },
        // A host window at (40, 40) without decorations of its own.
        { { 40, 40, 690, 596 }, {}, false, false, { 40, 40, 1880, 1040 } },
        // Partly off the left of the screen: only the corner has to stay on it.
        { { -100, 40, 690, 596 }, {}, false, false, { -100, 40, 2020, 1040 } },
        // Below the screen's bottom: no room.
        { { 40, 1100, 690, 596 }, {}, false, false, { 40, 1100, 1880, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.editor.toString());
        EXPECT_EQ (editorRoom (area, c.decorations, c.editor, c.anchoredRight, c.anchoredBottom), c.expected);
    }
    // The largest scale for the host window's room: 1204 x 1040, down to the screen's bottom.
    EXPECT_FLOAT_EQ (fitScaleToArea (2.0f, editorRoom (area, {}, { 40, 40, 690, 596 }, false, false)),
                     1040.0f / 596.0f);
}
