#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The editor's bounds constrainer: the size limits and the fixed aspect ratio, and a maximum size that follows the
    display, so that no resize takes the editor's window, whatever it adds around the editor, past the usable area of
    the display it is on. The maximum never drops below the minimum: on a display too small for that, the limits
    win. */
class ScreenConstrainer : public juce::ComponentBoundsConstrainer, private juce::ComponentListener
{
public:
    explicit ScreenConstrainer (juce::Component& editorToKeepOnScreen);
    ~ScreenConstrainer() override;

    /** Follows the editor to the top-level window it now sits in; the editor calls it when its parents change. */
    void watchTopLevel();

    /** Called when the watched top-level window becomes visible. */
    std::function<void()> onTopLevelShown;

    /** Sets the maximum for the editor where it is now: the largest size that keeps its window on its display, at
        most 200 %; 200 % while the editor shows on no display. */
    void followDisplay();

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    /** The maximum for the editor at these screen bounds, keeping the edges that do not move. */
    void followDisplay (juce::Rectangle<int> editorOnScreen, bool anchoredRight, bool anchoredBottom);

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Component& editor;
    juce::Component* topLevel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenConstrainer)
};
