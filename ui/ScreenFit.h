#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The largest editor scale, at most scale and within 0.7 .. 2.0, at which the 690 x 596 view with the decorations
    around it (title bar, borders, notices) fits the area; 0.7 when not even that fits, scale itself when the area is
    empty (no display known). */
float fitScaleToArea (float scale, juce::Rectangle<int> area, juce::BorderSize<int> decorations = {});

/** The part of the area that an editor at these bounds may grow into while its window, the decorations around it,
    stays inside: from the editor's left and top edges to the area's far side, or, for an edge that stays where it
    is while the opposite one moves (anchoredRight, anchoredBottom), from the area's near side to that edge. */
juce::Rectangle<int> editorRoom (juce::Rectangle<int> area, juce::BorderSize<int> decorations,
                                 juce::Rectangle<int> editorBounds, bool anchoredRight, bool anchoredBottom);

/** The editor's top-level window on the screen, with the frame the window system draws around it. */
juce::Rectangle<int> windowFrameAround (const juce::Component& editor);

/** What the top-level window adds around the editor on the screen, measured from the window itself: its title bar,
    borders and notices, and the window system's frame. Nothing for an editor that is its own top-level. */
juce::BorderSize<int> decorationsAround (const juce::Component& editor);

/** The usable area of the display that holds most of a rectangle of the screen; empty when no display is known. */
juce::Rectangle<int> usableAreaFor (juce::Rectangle<int> screenArea);

/** The usable area of the display under the mouse (else the main display); empty when no display is known. */
juce::Rectangle<int> usableDisplayArea();
