#pragma once

#include "tests/ui/UiTestHelpers.h"
#include "tests/window/TestDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Feeds mouse events to a window's peer as the windowing system would. */
struct PeerMouse
{
    juce::ComponentPeer& peer;
    juce::MouseInputSource::InputSourceType type = juce::MouseInputSource::InputSourceType::mouse;
    juce::int64 time = juce::Time::currentTimeMillis();

    /** The peer position of a point in a component's own coordinates. */
    juce::Point<float> at (juce::Component& c, juce::Point<float> local) const
    {
        return peer.getComponent().getLocalPoint (&c, local);
    }

    void send (juce::Point<float> position, juce::ModifierKeys mods)
    {
        time += 20;
        peer.handleMouseEvent (type, position, mods, juce::MouseInputSource::defaultPressure, 0.0f, time);
        uitest::pumpMessages (10);
    }

    void move (juce::Point<float> p) { send (p, juce::ModifierKeys::noModifiers); }
    void down (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void drag (juce::Point<float> p) { send (p, juce::ModifierKeys::leftButtonModifier); }
    void up (juce::Point<float> p) { send (p, juce::ModifierKeys::noModifiers); }
    void click (juce::Point<float> p)
    {
        move (p);
        down (p);
        up (p);
    }
};

/** Rests the real pointer on a point of a component and waits until the window has seen it arrive there. The events
    above bypass the X server, which still sends the window the crossing events of the real pointer: one left over
    from the window's opening, reporting no button held, would end a press fed above midway. X delivers that one
    before the pointer's arrival, so once the arrival is seen, nothing stale is left to come. */
inline void restRealPointerOn (juce::Component& c, juce::Point<float> local)
{
    const auto screen = c.localPointToGlobal (local).roundToInt();
    ASSERT_TRUE (testdisplay::movePointer (screen.x, screen.y));
    ASSERT_TRUE (uitest::pumpUntil ([&] { return c.isMouseOver(); }, 2000));
}

/** Grabs a corner resizer at its middle, pulls it by the given distance in equal steps and lets go. */
inline void pullCorner (PeerMouse& mouse, juce::Component& resizer, juce::Point<float> by, int steps)
{
    restRealPointerOn (resizer, { 15.0f, 15.0f });
    const auto grip = mouse.at (resizer, { 15.0f, 15.0f });
    mouse.move (grip);
    mouse.down (grip);
    for (int step = 1; step <= steps; ++step)
        mouse.drag (grip + by * (float) step / (float) steps);
    mouse.up (grip + by);
}
