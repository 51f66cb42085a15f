/*
 * Records drawing steps and replays them in horizontal bands. The add methods append to one list
 * of steps; bandTasks sorts the shapes of each step into the bands they reach and returns one
 * closure per band, which walks the steps in recorded order on a context of its own. Recording has
 * to be finished before bandTasks is called, since the closures read the live list of steps but
 * use shape lists sized at the call.
 */
#include "ui/painting/faceplate/FaceplateLayer.h"

#include "ui/painting/SharedPixels.h"

#include <cmath>
#include <memory>

namespace Faceplate
{
void Layer::addShapes (std::vector<juce::Rectangle<float>> bounds, ShapeDraw draw)
{
    steps.push_back ({ std::move (bounds), std::move (draw), nullptr });
}

void Layer::addShape (juce::Rectangle<float> bounds, std::function<void (juce::Graphics&)> draw)
{
    addShapes ({ bounds }, [d = std::move (draw)] (juce::Graphics& g, size_t) { d (g); });
}

// The step has no bounds, so the sorting in bandTasks lists nothing for it; the set BandDraw is
// what makes each band run it.
void Layer::addToEveryBand (BandDraw draw)
{
    steps.push_back ({ {}, nullptr, std::move (draw) });
}

std::vector<std::function<void()>> Layer::bandTasks (const juce::Image& target, float rs, int bandRows) const
{
    const int height = target.getHeight();
    const int rows = bandRows > 0 ? bandRows : juce::jmax (1, height);
    // Rounded up: 100 rows in bands of 32 give 4 bands, the last of 4 rows. A height of 0 gives no
    // bands and so no tasks.
    const int numBands = (height + rows - 1) / rows;

    // For each band and step, the shapes that reach the band, a device row of margin on either side.
    using Lists = std::vector<std::vector<std::vector<unsigned>>>;
    auto shapesOf = std::make_shared<Lists> ((size_t) numBands, std::vector<std::vector<unsigned>> (steps.size()));
    for (size_t s = 0; s < steps.size(); ++s)
    {
        const auto& bounds = steps[s].bounds;
        for (size_t i = 0; i < bounds.size(); ++i)
        {
            // At rs = 2 and 32 rows, a shape from y = 10.2 to 20.5 covers device rows 20.4 to 41,
            // so first is 19 / 32 = 0 and last is 42 / 32 = 1. Bounds that are too small would cut
            // the shape off at a band's edge.
            const float top = bounds[i].getY() * rs, bottom = bounds[i].getBottom() * rs;
            const int first = juce::jmax (0, ((int) std::floor (top) - 1) / rows);
            const int last = juce::jmin (numBands - 1, ((int) std::ceil (bottom) + 1) / rows);
            for (int band = first; band <= last; ++band)
                (*shapesOf)[(size_t) band][s].push_back ((unsigned) i);
        }
    }

    const auto shared = sharedPixelsOf (target);
    std::vector<std::function<void()>> tasks;
    for (int band = 0; band < numBands; ++band)
        tasks.push_back (
            [this, shared, shapesOf, band, rows, rs]
            {
                const juce::Range<int> bandRange (band * rows, juce::jmin (shared.getHeight(), (band + 1) * rows));
                juce::Graphics g (shared);
                // The clip is set before the scale, so it is in device rows.
                g.reduceClipRegion (0, bandRange.getStart(), shared.getWidth(), bandRange.getLength());
                g.addTransform (juce::AffineTransform::scale (rs));
                const auto& lists = (*shapesOf)[(size_t) band];
                // One context serves the whole band, so a state that one step saves or a clip it
                // sets stays in force for the steps after it. The draw functions are shared by the
                // bands and may run at the same time, so they must not change what they capture.
                for (size_t s = 0; s < steps.size(); ++s)
                {
                    if (steps[s].everywhere)
                        steps[s].everywhere (g, bandRange);
                    else
                        for (const auto i : lists[s])
                            steps[s].shapes (g, i);
                }
            });
    return tasks;
}
} // namespace Faceplate
