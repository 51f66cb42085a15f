/*
 * Keeps the editor's maximum size in step with the room on its display. A move of the watched
 * top-level window and each bounds request run the same calculation, which takes the window's
 * frame and the display's usable area from the ScreenFit functions. A bounds request refreshes the
 * maximum first, lets the base class apply the limits, then corrects any overshoot.
 */
#include "ui/ScreenConstrainer.h"

#include "ui/ScreenFit.h"

ScreenConstrainer::ScreenConstrainer (juce::Component& editorToKeepOnScreen)
    : editor (editorToKeepOnScreen)
{
}

ScreenConstrainer::~ScreenConstrainer()
{
    if (topLevel != nullptr)
        topLevel->removeComponentListener (this);
}

void ScreenConstrainer::watchTopLevel()
{
    auto* window = editor.getTopLevelComponent();
    if (window == topLevel)
        return;
    if (topLevel != nullptr)
        topLevel->removeComponentListener (this);
    // Never null, because a component without a parent is its own top level. The old window was
    // released first, so one window at most is listened to.
    topLevel = window;
    topLevel->addComponentListener (this);
}

void ScreenConstrainer::followDisplay()
{
    followDisplay (editor.getScreenBounds(), false, false);
}

void ScreenConstrainer::followDisplay (juce::Rectangle<int> editorOnScreen, bool anchoredRight, bool anchoredBottom)
{
    float scale = 2.0f;
    if (editor.isShowing())
    {
        const auto area = usableAreaFor (windowFrameAround (editor));
        if (!area.isEmpty())
        {
            const auto room =
                editorRoom (area, decorationsAround (editor), editorOnScreen, anchoredRight, anchoredBottom);
            // An empty room must be caught here, since fitScaleToArea answers it with the full
            // 2.0. A room of 1035 x 894 gives 1.5, so the maximum becomes 1035 x 894.
            scale = room.isEmpty() ? 0.7f : fitScaleToArea (2.0f, room);
        }
    }
    setMaximumWidth (juce::jmax (getMinimumWidth(), juce::roundToInt (690.0f * scale)));
    setMaximumHeight (juce::jmax (getMinimumHeight(), juce::roundToInt (596.0f * scale)));
}

void ScreenConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                     bool isStretchingBottom, bool isStretchingRight)
{
    // The previous bounds are the editor's present ones, in the coordinates of the request: the corner resizer's
    // are the parent's, a window's constrainer passes its own less what it adds around the editor.
    const auto toScreen = editor.getScreenPosition() - previousBounds.getPosition();
    // An edge counts as anchored only when its opposite alone moves; with both or neither
    // stretching, the room is measured from the left or top edge.
    const bool anchoredRight = isStretchingLeft && !isStretchingRight;
    const bool anchoredBottom = isStretchingTop && !isStretchingBottom;
    followDisplay (bounds + toScreen, anchoredRight, anchoredBottom);

    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    // The ratio's rounding can add a pixel past the maximum when the room is exactly that wide or high.
    const int width = juce::jmin (bounds.getWidth(), getMaximumWidth());
    const int height = juce::jmin (bounds.getHeight(), getMaximumHeight());
    if (width != bounds.getWidth() || height != bounds.getHeight())
    {
        const auto kept = bounds;
        // Both maxima come from one scale unless the minimum takes over, so setting the pair keeps
        // the ratio, where trimming one side would not: 1036 x 894 becomes 1035 x 894. An anchored
        // right or bottom edge is then put back by shifting the position.
        bounds.setSize (getMaximumWidth(), getMaximumHeight());
        if (anchoredRight)
            bounds.setX (kept.getRight() - bounds.getWidth());
        if (anchoredBottom)
            bounds.setY (kept.getBottom() - bounds.getHeight());
    }
}

void ScreenConstrainer::componentMovedOrResized (juce::Component&, bool wasMoved, bool)
{
    // A resize that leaves the position alone keeps the present maximum.
    if (wasMoved)
        followDisplay();
}

void ScreenConstrainer::componentVisibilityChanged (juce::Component& component)
{
    if (component.isVisible() && onTopLevelShown != nullptr)
        onTopLevelShown();
}

void ScreenConstrainer::componentBeingDeleted (juce::Component& component)
{
    // Clearing the pointer stops the destructor and watchTopLevel from removing a listener on a
    // deleted window.
    if (&component == topLevel)
        topLevel = nullptr;
}
