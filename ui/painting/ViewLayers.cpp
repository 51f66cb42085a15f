/*
 * Compares the key of the cached layers and empties the layers together with it.
 */
#include "ui/painting/ViewLayers.h"

bool UnderLayerKey::sameAs (const UnderLayerKey& other) const
{
    if (scale != other.scale || bounds != other.bounds || light != other.light || tunerOn != other.tunerOn)
        return false;
    // Images match by the identity of their pixel data, not by content.
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i].getPixelData() != other.sources[i].getPixelData())
            return false;
    return true;
}

void ViewLayers::reset()
{
    under = {};
    shade = {};
    grain = {};
    underKey = {};
}
