#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small button with a vector icon and an optional caption. Stand-in: a plain frame with the caption (or the
    button name) until the icons are drawn. */
class IconButton : public juce::Button
{
public:
    /** iconKind: 0 tuning fork, 1 cabinet, 2 gear, 3 power. bareIcon: no button background. */
    IconButton (const juce::String& buttonName, int iconKind, bool bareIcon);

    /** Draws the stand-in. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    const int iconKind;
    /** Text right of the icon; empty for none. */
    juce::String caption;
    const bool bareIcon;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
