#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Faceplate
{
/** The drawing of one faceplate image, recorded in the render's order and painted afterwards in bands of device
    rows: each band on a context of its own, clipped to the band, with the scale rs, receives every step that
    reaches it, in order. Within a band every pixel receives the same drawing in the same order as on one context
    over the whole image, so the pixels are the same however the bands are cut and whichever threads paint them.
    Every step sets the fill it draws with. */
class Layer
{
public:
    using ShapeDraw = std::function<void (juce::Graphics&, size_t)>;
    /** Told the device rows of the band it draws on. */
    using BandDraw = std::function<void (juce::Graphics&, juce::Range<int>)>;

    /** Shapes drawn one by one: draw (g, i) draws shape i, which lies within bounds[i] (panel units). */
    void addShapes (std::vector<juce::Rectangle<float>> bounds, ShapeDraw draw);
    /** One shape within bounds. */
    void addShape (juce::Rectangle<float> bounds, std::function<void (juce::Graphics&)> draw);
    /** A step every band receives: fills of the whole panel, changes of the clip. */
    void addToEveryBand (BandDraw draw);

    /** One task per band of bandRows rows (0: the whole image as one band) that paints it onto target, which the
        tasks share (see sharedPixelsOf), at rs device pixels per panel unit. The tasks may run on any threads at
        once; the layer must outlive them. */
    std::vector<std::function<void()>> bandTasks (const juce::Image& target, float rs, int bandRows) const;

private:
    struct Step
    {
        std::vector<juce::Rectangle<float>> bounds;
        ShapeDraw shapes;
        BandDraw everywhere; // set for the steps every band receives
    };
    std::vector<Step> steps;
};
} // namespace Faceplate
