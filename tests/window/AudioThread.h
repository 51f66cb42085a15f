#pragma once

#include "engine/KeldorBassProcessor.h"

#include <atomic>
#include <thread>
#include <vector>

#include <time.h>

/** Plays a signal through the processor on a thread of its own at the pace of a 48 kHz device, in blocks of
    512, looping it, until destroyed. */
struct AudioThread
{
    AudioThread (KeldorBassProcessor& p, std::vector<float> s)
        : processor (p)
        , signal (std::move (s))
        , thread ([this] { run(); })
    {
    }

    ~AudioThread() { join(); }

    /** Stops the thread and waits for it. */
    void join()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

    void run()
    {
        constexpr int block = 512;
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        size_t pos = 0;
        auto due = juce::Time::getMillisecondCounterHiRes();
        while (!stop)
        {
            for (int i = 0; i < block; ++i, pos = (pos + 1) % signal.size())
                buffer.setSample (0, i, signal[pos]);
            buffer.clear (1, 0, block);
            processor.processBlock (buffer, midi);
            due += 1000.0 * block / 48000.0;
            const auto wait = due - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                juce::Thread::sleep ((int) wait);
        }
        timespec t{};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        cpuSeconds = (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    KeldorBassProcessor& processor;
    const std::vector<float> signal;
    std::atomic<bool> stop{ false };
    /** The thread's own CPU time, known once it has stopped. */
    double cpuSeconds = 0.0;
    std::thread thread;
};
