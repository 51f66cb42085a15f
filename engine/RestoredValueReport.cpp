#include "engine/RestoredValueReport.h"

#include <thread>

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
    while (delivering.load())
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

    delivering.store (true);

    const auto& parameters = processor.getParameters();
    for (auto& slot : listeners)
        if (auto* listener = slot.load())
            for (auto* parameter : parameters)
                listener->audioProcessorParameterChanged (&processor, parameter->getParameterIndex(),
                                                          parameter->getValue());

    delivering.store (false);
}
