#pragma once

// Pixel probes for the look-and-feel's drawing tests.

#include "ui/settings/Settings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>

namespace drawtest
{
/** Sets the process-wide theme for one test and restores it afterwards. */
struct ScopedTheme
{
    explicit ScopedTheme (bool light)
        : previous (lightMode)
    {
        lightMode = light;
    }
    ~ScopedTheme() { lightMode = previous; }
    bool previous;
};

/** The slider's value box: its child label. */
inline juce::Label* valueBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

/** True when the two colours differ by at most tolerance in every channel. */
inline bool close (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance &&
           std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** The pixel that holds the point. */
inline juce::Colour pixel (const juce::Image& image, juce::Point<float> p)
{
    return image.getPixelAt ((int) std::floor (p.x), (int) std::floor (p.y));
}

/** True when a pixel of the 3 x 3 block around the point has the colour (anti-aliased edges move it). */
inline bool colourNear (const juce::Image& image, juce::Point<float> p, juce::Colour expected, int tolerance)
{
    const int x = (int) std::floor (p.x), y = (int) std::floor (p.y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (close (image.getPixelAt (x + dx, y + dy), expected, tolerance))
                return true;
    return false;
}

/** The component painted (with its children) over an opaque background, so that colours read unblended. */
inline juce::Image renderOver (juce::Component& c, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, true);
    return image;
}

/** The bounds of the pixels that differ from the background by more than the tolerance in some channel. */
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour background, int tolerance)
{
    juce::Rectangle<int> r;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (!close (image.getPixelAt (x, y), background, tolerance))
                r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
    return r;
}

/** True when the two images have the same size and the same pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** The WCAG contrast ratio of two opaque colours, 1 to 21. */
inline float contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto channel = [] (float v)
        { return v <= 0.03928f ? v / 12.92f : std::pow ((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel (c.getFloatRed()) + 0.7152f * channel (c.getFloatGreen()) +
               0.0722f * channel (c.getFloatBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05f) / (std::min (la, lb) + 0.05f);
}
} // namespace drawtest
