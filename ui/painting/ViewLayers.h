#pragma once

#include "ui/painting/DeviceLayer.h"

#include <array>

/** What the view's pictures under its children depend on: the device scale, the view's size, the theme, the
    tuner's visibility and the images they are made of (held, so that a new image is never taken for an old one
    at the same address). */
struct UnderLayerKey
{
    float scale = 0.0f;
    juce::Rectangle<int> bounds;
    bool light = false, tunerOn = false;
    std::array<juce::Image, 4> sources;

    bool sameAs (const UnderLayerKey& other) const;
};

/** The view's device-resolution layers: the backdrop with everything under the children, and the shade and the
    grain that go over them. Kept apart: blended in one image the shade and the grain would round differently
    from the two fills they replace. */
struct ViewLayers
{
    DeviceLayer under, shade, grain;
    UnderLayerKey underKey;

    void reset();
};
