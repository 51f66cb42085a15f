#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <thread>

/** Tells the processor's listeners, the plug-in wrapper among them, the present value of every parameter once
    after a state restore, from the next audio block. The VST3 wrapper ignores the changes a restore makes and
    would otherwise report to the host, at the next block, values it had cached before the restore (those of a
    program change, say).

    The audio thread takes no lock and allocates nothing here: the listeners are kept in atomic slots, written
    on the thread that adds or removes them, and a removal waits until a report under way has finished. */
class RestoredValueReport
{
public:
    /** Keeps a listener for the reports; beyond the slots' number a listener gets none. */
    void add (juce::AudioProcessorListener* listener) noexcept;

    /** Drops a listener; returns only once no report on another thread can call it any more. */
    void remove (juce::AudioProcessorListener* listener) noexcept;

    /** Asks for a report at the next audio block. */
    void request() noexcept;

    /** Audio thread: reports every parameter of the processor to every kept listener if a report was asked for. */
    void deliverIfRequested (juce::AudioProcessor& processor) noexcept;

private:
    static constexpr int maxListeners = 8;
    std::atomic<juce::AudioProcessorListener*> listeners[maxListeners]{};
    std::atomic<bool> requested{ false };
    /** The thread delivering a report, or no thread. */
    std::atomic<std::thread::id> reporter{};
};
