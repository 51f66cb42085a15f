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

void DeviceLayer::draw (juce::Graphics& g) const
{
    if (image.isNull())
        return;
    const juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setOpacity (1.0f);
    // Only the part under the clip: the renderer would otherwise build an edge table of the whole image first.
    const auto part = g.getClipBounds().getIntersection (image.getBounds() + origin);
    if (!part.isEmpty())
        g.drawImageAt (image.getClippedImage (part - origin), part.getX(), part.getY());
}

size_t DeviceLayer::bytes() const
{
    return image.isValid() ? (size_t) image.getWidth() * (size_t) image.getHeight() * 4 : 0;
}
