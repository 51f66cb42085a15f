#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A picture painted once at a context's device resolution and afterwards copied one image pixel onto one device
    pixel: the software renderer would otherwise resample every scaled image and repeat every gradient and shadow
    on each paint. The copy gives the pixels the paint gives when the device origin of view unit (0, 0) lies on a
    whole pixel. */
struct DeviceLayer
{
    /** Device pixels per view unit of the context g paints into. */
    static float deviceScaleOf (juce::Graphics& g);

    /** Paints area (view units) at scale into a new cleared ARGB image: paint gets a context in view units with
        its clip reduced to area. */
    static DeviceLayer render (juce::Rectangle<int> area, float scale,
                               const std::function<void (juce::Graphics&)>& paint);

    /** Blends the image over what g holds, within g's clip; g must have the device scale the layer was made at. */
    void draw (juce::Graphics& g) const;

    /** True when the layer was made of this area at this device scale. */
    bool isFor (juce::Rectangle<int> viewArea, float deviceScale) const
    {
        return image.isValid() && area == viewArea && scale == deviceScale;
    }

    juce::Image image;
    /** What it shows, in view units. */
    juce::Rectangle<int> area;
    /** The image's top-left corner in device pixels of view unit (0, 0). */
    juce::Point<int> origin;
    float scale = 0.0f;
};
