#include "ui/painting/DeviceLayer.h"

#include <cmath>

float DeviceLayer::deviceScaleOf (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

DeviceLayer DeviceLayer::render (juce::Rectangle<int> area, float scale,
                                 const std::function<void (juce::Graphics&)>& paint)
{
    // Whole device pixels around the area: shifted by whole pixels, every edge falls where it falls on the device.
    const int left = (int) std::floor ((float) area.getX() * scale);
    const int top = (int) std::floor ((float) area.getY() * scale);
    const int right = (int) std::ceil ((float) area.getRight() * scale);
    const int bottom = (int) std::ceil ((float) area.getBottom() * scale);

    DeviceLayer layer;
    layer.scale = scale;
    layer.area = area;
    layer.origin = { left, top };
    layer.image = juce::Image (juce::Image::ARGB, juce::jmax (1, right - left), juce::jmax (1, bottom - top), true);
    juce::Graphics g (layer.image);
    g.addTransform (juce::AffineTransform::scale (scale).translated ((float) -left, (float) -top));
    g.reduceClipRegion (area);
    paint (g);
    return layer;
}

namespace
{
/** The factor that takes scale exactly back to 1: a copy whose transform is a whole-pixel translation is a plain
    blit, while one a hair off a whole pixel is resampled. */
float inverseOf (float scale)
{
    const float inverse = 1.0f / scale;
    for (const float candidate : { inverse, std::nextafter (inverse, 0.0f), std::nextafter (inverse, 2.0f * inverse) })
        if (candidate * scale == 1.0f)
            return candidate;
    return inverse;
}
} // namespace

void DeviceLayer::draw (juce::Graphics& g) const
{
    if (image.isNull())
        return;
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (inverseOf (scale)));
    g.setOpacity (1.0f);
    // Band by band, only the parts under the clip: a repaint of distant areas at once (the meters at both ends, the
    // tuner's text line) is one clip of several rectangles, and over their whole span the renderer would cut the
    // gaps out of one large edge table for each layer.
    constexpr int bandRows = 32;
    const auto bounds = g.getClipBounds().getIntersection (image.getBounds() + origin);
    for (int y = bounds.getY(); y < bounds.getBottom(); y += bandRows)
    {
        const auto band = bounds.withY (y).withHeight (juce::jmin (bandRows, bounds.getBottom() - y));
        if (g.clipRegionIntersects (band))
            g.drawImageAt (image.getClippedImage (band - origin), band.getX(), band.getY());
    }
}
