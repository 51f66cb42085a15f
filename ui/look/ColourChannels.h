#pragma once

#include <juce_graphics/juce_graphics.h>

/** Red, green and blue each multiplied by m (truncated), alpha kept: a darker shade of the same hue. */
inline juce::Colour scaledChannels (juce::Colour c, float m)
{
    const auto scale = [m] (juce::uint8 v) { return (juce::uint8) ((float) v * m); };
    return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
}

/** Red, green and blue each moved towards 255, keeping the fraction m of their distance (truncated), alpha kept. */
inline juce::Colour liftedChannels (juce::Colour c, float m)
{
    const auto lift = [m] (juce::uint8 v) { return (juce::uint8) (255.0f - (255.0f - (float) v) * m); };
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
