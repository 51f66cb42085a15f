#pragma once

// Message-loop and rendering helpers for the window tests; they run with or without a display.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <ostream>

namespace juce
{
/** Readable rectangles in test failures. */
inline void PrintTo (const Rectangle<int>& r, std::ostream* os)
{
    *os << "(" << r.toString() << ")";
}

inline void PrintTo (const Point<int>& p, std::ostream* os)
{
    *os << "(" << p.toString() << ")";
}
} // namespace juce

namespace juce::detail
{
// The message loop's own step (juce_events); the shared code is not built with modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail

namespace uitest
{
/** Delivers posted messages and timer callbacks for the given time. */
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (!juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Delivers messages until the condition holds or the time is up; returns the condition. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;
        if (!juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

/** The component and its children painted into an image of its own size. */
inline juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}
} // namespace uitest
