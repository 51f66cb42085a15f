#pragma once

#include "ui/painting/faceplate/FaceplateRender.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class FaceplateLease;

/** The rendered faceplate sets of the process, shared by every view: a view that opens at a scale another view
    uses, or that the last closed view used, renders nothing. Holds the sets the open views use and, while no view
    holds any, the last one. A set can also be rendered on threads of the cache's own while the message thread goes
    on; those threads are joined when their set arrives and, at the latest, when the cache goes. Message thread
    only. */
class FaceplateCache : public juce::DeletedAtShutdown, private juce::AsyncUpdater
{
public:
    using Set = std::shared_ptr<const FaceplateImages>;

    ~FaceplateCache() override;

    /** The set for the render scale and layout, rendered now when the cache does not hold it; one under way in the
        background is waited for. */
    Set acquire (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

    /** The set when the cache holds it already, else null. */
    Set find (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

    /** Starts rendering the set in the background, unless it is held or under way already. When it arrives, on
        the message thread, the leases waiting for it take it. */
    void renderInBackground (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);

    /** True while a background render is under way. */
    bool isRendering() const { return !jobs.empty(); }

    /** Drops the sets no caller holds, keeping the most recently acquired one while none is held. */
    void trim();

    /** The render scales of the sets held now, oldest first. */
    std::vector<float> cachedScales() const;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL_INLINE (FaceplateCache)

private:
    friend class FaceplateLease;

    struct Key
    {
        float renderScale;
        juce::Rectangle<int> panelArea, viewBounds;
        bool operator== (const Key& other) const
        {
            return renderScale == other.renderScale && panelArea == other.panelArea && viewBounds == other.viewBounds;
        }
    };
    struct Entry
    {
        Key key;
        std::shared_ptr<FaceplateImages> set;
    };
    struct Job
    {
        Key key;
        std::atomic<bool> cancelled{ false }, finished{ false };
        FaceplateImages images;
        std::thread thread;
    };

    void handleAsyncUpdate() override;
    /** Joins the job, finishes its set on this thread and hands it to the leases waiting for it. */
    Set complete (std::unique_ptr<Job> job);
    Set store (const Key& key, FaceplateImages images);

    std::vector<Entry> entries; // the most recently acquired last
    std::vector<std::unique_ptr<Job>> jobs;
    std::vector<FaceplateLease*> waiting;
};

/** A view's hold on one faceplate set; letting go of it trims the cache. */
class FaceplateLease
{
public:
    FaceplateLease() = default;
    ~FaceplateLease() { reset(); }

    /** Holds the set for the scale and layout, letting go of the one held before. */
    const FaceplateImages& acquire (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds);
    /** Holds the set at once when the cache has it (true); otherwise keeps the one held now, has the set rendered
        in the background and, once it holds it, calls onArrival. A later request replaces this one. */
    bool acquireSoon (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds,
                      std::function<void()> onArrival);
    /** True when the set for the scale and layout is held or on its way. */
    bool holdsOrAwaits (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds) const;
    void reset();
    /** The set held, or null. */
    const FaceplateImages* get() const { return set.get(); }

private:
    friend class FaceplateCache;
    void stopWaiting();

    FaceplateCache::Set set;
    FaceplateCache::Key heldKey{}, awaitedKey{};
    bool awaiting = false;
    std::function<void()> onArrival;
    JUCE_DECLARE_NON_COPYABLE (FaceplateLease)
};
