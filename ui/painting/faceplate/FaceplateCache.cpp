#include "ui/painting/faceplate/FaceplateCache.h"

#include <algorithm>

FaceplateCache::~FaceplateCache()
{
    clearSingletonInstance();
}

FaceplateCache::Set FaceplateCache::acquire (float renderScale, juce::Rectangle<int> panelArea,
                                             juce::Rectangle<int> viewBounds)
{
    const auto match =
        std::find_if (entries.begin(), entries.end(),
                      [&] (const Entry& e) {
                          return e.renderScale == renderScale && e.panelArea == panelArea && e.viewBounds == viewBounds;
                      });
    if (match != entries.end())
    {
        // Moved to the back: the most recently used set is the one kept when no view holds any.
        std::rotate (match, match + 1, entries.end());
        return entries.back().set;
    }

    entries.push_back (
        { renderScale, panelArea, viewBounds,
          std::make_shared<FaceplateImages> (renderFaceplateImages (renderScale, panelArea, viewBounds)) });
    return entries.back().set;
}

void FaceplateCache::trim()
{
    const auto unused = [] (const Entry& e) { return e.set.use_count() == 1; };
    const bool anyHeld = !std::all_of (entries.begin(), entries.end(), unused);
    const auto keep = anyHeld ? entries.end() : entries.end() - (entries.empty() ? 0 : 1);
    entries.erase (std::remove_if (entries.begin(), keep, unused), keep);
}

std::vector<float> FaceplateCache::cachedScales() const
{
    std::vector<float> scales;
    for (const auto& e : entries)
        scales.push_back (e.renderScale);
    return scales;
}

const FaceplateImages& FaceplateLease::acquire (float renderScale, juce::Rectangle<int> panelArea,
                                                juce::Rectangle<int> viewBounds)
{
    auto* cache = FaceplateCache::getInstance();
    set = cache->acquire (renderScale, panelArea, viewBounds);
    cache->trim();
    return *set;
}

void FaceplateLease::reset()
{
    if (set == nullptr)
        return;
    set.reset();
    if (auto* cache = FaceplateCache::getInstanceWithoutCreating())
        cache->trim();
}
