#include "ui/ScreenFit.h"

#include <gtest/gtest.h>

TEST (ScreenFit, TakesTheLargestScaleThatFitsTheUsableArea)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> area;
        float expected;
    };
    const Case cases[] = {
        { 2.0f, { 0, 0, 1920, 1200 }, 2.0f },            // 1380 x 1192 fits
        { 2.0f, { 0, 0, 1280, 800 }, 800.0f / 596.0f },  // the height limits: 926 x 800
        { 2.0f, { 0, 24, 1280, 776 }, 776.0f / 596.0f }, // below a panel
        { 1.5f, { 0, 0, 900, 1600 }, 900.0f / 690.0f },  // the width limits
        { 1.0f, { 0, 0, 1280, 800 }, 1.0f },             // smaller than the screen: as stored
        { 2.0f, { 0, 0, 400, 300 }, 0.7f },              // not even 70 % fits
        { 1.7f, {}, 1.7f },                              // no display known
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.area.toString());
        const float s = fitScaleToArea (c.scale, c.area);
        EXPECT_FLOAT_EQ (s, c.expected);
        if (c.expected > 0.7f && !c.area.isEmpty())
        {
            EXPECT_LE (juce::roundToInt (690.0f * s), c.area.getWidth());
            EXPECT_LE (juce::roundToInt (596.0f * s), c.area.getHeight());
        }
    }
}
