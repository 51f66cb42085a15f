/*
 * Keeps rendered sets under a key of scale and layout and hands them to leases, at once or after a
 * background render. In the background case a lease joins the waiting list, a job's thread renders
 * the pictures and triggers an async update, and the message thread then joins the job, adds the
 * glow, stores the set and passes it to the leases still waiting for that key. Shared pointer
 * counts tell which sets are in use, so a lease changes its own hold first and trims afterwards.
 */
#include "ui/painting/faceplate/FaceplateCache.h"

#include <algorithm>
#include <system_error>

FaceplateCache::~FaceplateCache()
{
    // A cancelled render stops within one band of rows.
    for (auto& job : jobs)
        job->cancelled = true;
    // Joined before the pending update is cancelled, since a thread can still trigger one until it
    // ends.
    for (auto& job : jobs)
        job->thread.join();
    cancelPendingUpdate();
    clearSingletonInstance();
}

FaceplateCache::Set FaceplateCache::find (float renderScale, juce::Rectangle<int> panelArea,
                                          juce::Rectangle<int> viewBounds)
{
    const Key key{ renderScale, panelArea, viewBounds };
    const auto match = std::find_if (entries.begin(), entries.end(), [&] (const Entry& e) { return e.key == key; });
    if (match == entries.end())
        return nullptr;
    // Moved to the back: the most recently used set is the one kept when no view holds any.
    std::rotate (match, match + 1, entries.end());
    return entries.back().set;
}

FaceplateCache::Set FaceplateCache::acquire (float renderScale, juce::Rectangle<int> panelArea,
                                             juce::Rectangle<int> viewBounds)
{
    if (auto held = find (renderScale, panelArea, viewBounds))
        return held;

    const Key key{ renderScale, panelArea, viewBounds };
    const auto running =
        std::find_if (jobs.begin(), jobs.end(), [&] (const std::unique_ptr<Job>& j) { return j->key == key; });
    if (running != jobs.end())
    {
        // Taken out of jobs before it is completed, so the update its thread triggers finds
        // nothing left to complete. The join in complete blocks here until the render is done.
        auto job = std::move (*running);
        jobs.erase (running);
        return complete (std::move (job));
    }
    return store (key, renderFaceplateImages (renderScale, panelArea, viewBounds));
}

void FaceplateCache::renderInBackground (float renderScale, juce::Rectangle<int> panelArea,
                                         juce::Rectangle<int> viewBounds)
{
    const Key key{ renderScale, panelArea, viewBounds };
    const bool held = std::any_of (entries.begin(), entries.end(), [&] (const Entry& e) { return e.key == key; });
    const bool running =
        std::any_of (jobs.begin(), jobs.end(), [&] (const std::unique_ptr<Job>& j) { return j->key == key; });
    if (held || running)
        return;

    auto job = std::make_unique<Job>();
    job->key = key;
    // The raw pointer stays good when the unique_ptr moves into jobs, because the Job itself does
    // not move.
    auto* j = job.get();
    try
    {
        job->thread = std::thread (
            [this, j]
            {
                j->images = renderFaceplatePictures (j->key.renderScale, j->key.panelArea, { 0, 32, &j->cancelled });
                // Set only after images is written: handleAsyncUpdate leaves a job alone until it
                // sees this flag.
                j->finished = true;
                triggerAsyncUpdate();
            });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the set is rendered when it is acquired.
        return;
    }
    // Added only once its thread has started, so each job in the list has a thread that can be
    // joined.
    jobs.push_back (std::move (job));
}

void FaceplateCache::handleAsyncUpdate()
{
    // Goes by index because complete runs arrival callbacks, and these may start new jobs and so
    // reallocate the vector. After an erase the next job sits at i, so i stays put.
    for (size_t i = 0; i < jobs.size();)
    {
        if (!jobs[i]->finished)
        {
            ++i;
            continue;
        }
        auto job = std::move (jobs[i]);
        jobs.erase (jobs.begin() + (std::ptrdiff_t) i);
        complete (std::move (job));
    }
}

FaceplateCache::Set FaceplateCache::complete (std::unique_ptr<Job> job)
{
    job->thread.join();
    auto images = std::move (job->images);
    // The glow draws the feet through the backdrop's shadows, which live on this thread.
    if (images.plate.isValid())
        addFaceplateGlow (images, job->key.panelArea, job->key.viewBounds);
    auto set = store (job->key, std::move (images));

    // Walks a copy, since stopWaiting and the callbacks change waiting. A callback may also
    // destroy another lease, so each pointer is looked up in the live list before it is
    // dereferenced.
    const auto ready = waiting;
    for (auto* lease : ready)
        if (std::find (waiting.begin(), waiting.end(), lease) != waiting.end() && lease->awaitedKey == job->key)
        {
            // Moved out first because stopWaiting clears onArrival. It is called last, when the
            // lease already holds the new set and can make another request.
            const auto arrived = std::move (lease->onArrival);
            lease->stopWaiting();
            lease->set = set;
            lease->heldKey = job->key;
            if (arrived)
                arrived();
        }
    // The local set still counts as a user, so the new entry survives this trim even when no lease
    // took it.
    trim();
    return set;
}

FaceplateCache::Set FaceplateCache::store (const Key& key, FaceplateImages images)
{
    entries.push_back ({ key, std::make_shared<FaceplateImages> (std::move (images)) });
    return entries.back().set;
}

void FaceplateCache::trim()
{
    // A count of 1 is the entry's own reference, so no lease or caller holds the set.
    const auto unused = [] (const Entry& e) { return e.set.use_count() == 1; };
    const bool anyHeld = !std::all_of (entries.begin(), entries.end(), unused);
    // With three entries and none held, the range stops before the last, which survives; with one
    // held, the other two both go. An empty list must not step back from end.
    const auto keep = anyHeld ? entries.end() : entries.end() - (entries.empty() ? 0 : 1);
    entries.erase (std::remove_if (entries.begin(), keep, unused), keep);
}

std::vector<float> FaceplateCache::cachedScales() const
{
    std::vector<float> scales;
    for (const auto& e : entries)
        scales.push_back (e.key.renderScale);
    return scales;
}

const FaceplateImages& FaceplateLease::acquire (float renderScale, juce::Rectangle<int> panelArea,
                                                juce::Rectangle<int> viewBounds)
{
    // Withdraws an earlier request first, so its late arrival cannot replace the set taken here.
    stopWaiting();
    auto* cache = FaceplateCache::getInstance();
    set = cache->acquire (renderScale, panelArea, viewBounds);
    heldKey = { renderScale, panelArea, viewBounds };
    // Runs after set was reassigned: the previous set has lost this lease's reference and can be
    // dropped.
    cache->trim();
    return *set;
}

bool FaceplateLease::acquireSoon (float renderScale, juce::Rectangle<int> panelArea, juce::Rectangle<int> viewBounds,
                                  std::function<void()> whenArrived)
{
    stopWaiting();
    auto* cache = FaceplateCache::getInstance();
    if (auto held = cache->find (renderScale, panelArea, viewBounds))
    {
        set = std::move (held);
        heldKey = { renderScale, panelArea, viewBounds };
        cache->trim();
        return true;
    }
    awaiting = true;
    awaitedKey = { renderScale, panelArea, viewBounds };
    onArrival = std::move (whenArrived);
    // If the same key is already being rendered, no second job starts and this lease is served by
    // the running one.
    cache->waiting.push_back (this);
    cache->renderInBackground (renderScale, panelArea, viewBounds);
    return false;
}

bool FaceplateLease::holdsOrAwaits (float renderScale, juce::Rectangle<int> panelArea,
                                    juce::Rectangle<int> viewBounds) const
{
    const FaceplateCache::Key key{ renderScale, panelArea, viewBounds };
    // Each key counts only with its own state: heldKey while a set is held, awaitedKey while
    // awaiting.
    return (set != nullptr && heldKey == key) || (awaiting && awaitedKey == key);
}

void FaceplateLease::stopWaiting()
{
    if (!awaiting)
        return;
    awaiting = false;
    onArrival = nullptr;
    // A lease may outlive the cache at shutdown; asking without creating keeps it from bringing up
    // a new one.
    if (auto* cache = FaceplateCache::getInstanceWithoutCreating())
        cache->waiting.erase (std::remove (cache->waiting.begin(), cache->waiting.end(), this), cache->waiting.end());
}

void FaceplateLease::reset()
{
    stopWaiting();
    if (set == nullptr)
        return;
    // Released before the trim, which would otherwise still count this lease as a user.
    set.reset();
    if (auto* cache = FaceplateCache::getInstanceWithoutCreating())
        cache->trim();
}
