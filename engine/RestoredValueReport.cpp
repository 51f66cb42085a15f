#include "engine/RestoredValueReport.h"

#include <thread>

// the audio thread stores its id here: that must take no lock
static_assert (std::atomic<std::thread::id>::is_always_lock_free);

void RestoredValueReport::add (juce::AudioProcessorListener* listener) noexcept
{
    for (auto& slot : listeners)
        if (slot.load() == listener)
            return;

    for (auto& slot : listeners)
    {
        juce::AudioProcessorListener* empty = nullptr;
        if (slot.compare_exchange_strong (empty, listener))
            return;
    }
}

void RestoredValueReport::remove (juce::AudioProcessorListener* listener) noexcept
{
    for (auto& slot : listeners)
    {
        auto* expected = listener;
        slot.compare_exchange_strong (expected, nullptr);
    }

    // A report that had already read the listener finishes first; one that starts now finds the slot empty.
    // A listener removed from within a report, on the reporting thread, must not wait for that report.
    for (auto thread = reporter.load(); thread != std::thread::id() && thread != std::this_thread::get_id();
         thread = reporter.load())
        std::this_thread::yield();
}

void RestoredValueReport::request() noexcept
{
    requested.store (true);
}

void RestoredValueReport::deliverIfRequested (juce::AudioProcessor& processor) noexcept
{
    if (!requested.load (std::memory_order_relaxed) || !requested.exchange (false))
        return;

    reporter.store (std::this_thread::get_id());

    // the slot is read again for each parameter, so that a listener removed during the report hears no more
    const auto& parameters = processor.getParameters();
    for (auto& slot : listeners)
        for (auto* parameter : parameters)
            if (auto* listener = slot.load())
                listener->audioProcessorParameterChanged (&processor, parameter->getParameterIndex(),
                                                          parameter->getValue());

    reporter.store (std::thread::id());
}
