#pragma once

#include "ui/painting/faceplate/FaceplateRender.h"

#include <memory>
#include <vector>

/** The rendered faceplate sets of the process, shared by every view: a view that opens at a scale another view
    uses, or that the last closed view used, renders nothing. Holds the sets the open views use and, while no view
    holds any, the last one. Message thread only. */
class FaceplateCache : public juce::DeletedAtShutdown
{
public:
    using Set = std::shared_ptr<const FaceplateImages>;

    ~FaceplateCache() override;

    /** The set for the render scale and layout, rendered now when the cache does not hold it. */
    Set acquire (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

    /** Drops the sets no caller holds, keeping the most recently acquired one while none is held. */
    void trim();

    /** The render scales of the sets held now, oldest first. */
    std::vector<float> cachedScales() const;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL_INLINE (FaceplateCache)

private:
    struct Entry
    {
        float renderScale;
        juce::Rectangle<int> panelArea, viewBounds;
        std::shared_ptr<FaceplateImages> set;
    };
    std::vector<Entry> entries; // the most recently acquired last
};

/** A view's hold on one faceplate set; letting go of it trims the cache. */
class FaceplateLease
{
public:
    FaceplateLease() = default;
    ~FaceplateLease() { reset(); }

    /** Holds the set for the scale and layout, letting go of the one held before. */
    const FaceplateImages& acquire (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);
    void reset();
    /** The set held, or null. */
    const FaceplateImages* get() const { return set.get(); }

private:
    FaceplateCache::Set set;
    JUCE_DECLARE_NON_COPYABLE (FaceplateLease)
};
