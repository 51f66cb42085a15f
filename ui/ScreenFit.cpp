/*
 * Measures the window and its display, and computes how large the view can be there. The area
 * queries return an empty rectangle when no display is found, and fitScaleToArea then leaves the
 * scale unchanged. fitScaleToArea and editorRoom work on their arguments alone; the other
 * functions read the live window or desktop state.
 */
#include "ui/ScreenFit.h"

float fitScaleToArea (float scale, juce::Rectangle<int> area, juce::BorderSize<int> decorations)
{
    if (area.isEmpty())
        return scale;
    const int width = area.getWidth() - decorations.getLeftAndRight();
    const int height = area.getHeight() - decorations.getTopAndBottom();
    // The tighter side decides: 1000 x 700 with a 30 pixel title bar leaves 1000 x 670, so 1.45
    // across and 1.12 down give 1.12.
    const float fits = juce::jmin ((float) width / 690.0f, (float) height / 596.0f);
    return juce::jlimit (0.7f, 2.0f, juce::jmin (scale, fits));
}

juce::Rectangle<int> editorRoom (juce::Rectangle<int> area, juce::BorderSize<int> decorations,
                                 juce::Rectangle<int> editorBounds, bool anchoredRight, bool anchoredBottom)
{
    // With the right edge anchored at 900, an area starting at 0 and an 8 pixel left border, the
    // room runs from 8 to 900.
    const int left = anchoredRight ? area.getX() + decorations.getLeft() : editorBounds.getX();
    const int right = anchoredRight ? editorBounds.getRight() : area.getRight() - decorations.getRight();
    const int top = anchoredBottom ? area.getY() + decorations.getTop() : editorBounds.getY();
    const int bottom = anchoredBottom ? editorBounds.getBottom() : area.getBottom() - decorations.getBottom();
    // Clamping right and bottom turns a negative extent into an empty rectangle, which
    // followDisplay tests for.
    return juce::Rectangle<int>::leftTopRightBottom (left, top, juce::jmax (left, right), juce::jmax (top, bottom));
}

juce::Rectangle<int> windowFrameAround (const juce::Component& editor)
{
    const auto* window = editor.getTopLevelComponent();
    auto frame = window->getScreenBounds();
    // The system frame is added only when a peer exists and reports one; otherwise the component's
    // own bounds stand.
    if (auto* peer = window->getPeer())
        if (const auto frameSize = peer->getFrameSizeIfPresent())
            frame = frameSize->addedTo (frame);
    return frame;
}

juce::BorderSize<int> decorationsAround (const juce::Component& editor)
{
    const auto frame = windowFrameAround (editor);
    const auto inner = editor.getScreenBounds();
    // BorderSize takes top, left, bottom, right, in that order.
    return { inner.getY() - frame.getY(), inner.getX() - frame.getX(), frame.getBottom() - inner.getBottom(),
             frame.getRight() - inner.getRight() };
}

juce::Rectangle<int> usableAreaFor (juce::Rectangle<int> screenArea)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (screenArea);
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}

juce::Rectangle<int> usableDisplayArea()
{
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getDisplayForPoint (juce::Desktop::getMousePosition());
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    return display != nullptr ? display->userArea : juce::Rectangle<int>();
}
