#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small button with one of four stroked vector icons and an optional caption. */
class IconButton : public juce::Button
{
public:
    /** iconKind: 0 tuning fork, 1 cabinet, 2 gear, 3 power. bareIcon: no button background. */
    IconButton (const juce::String& buttonName, int iconKind, bool bareIcon);

    /** The look-and-feel's button face (unless bare), the icon and the caption centred together. A bare icon is
        printed as ink through a KeldorLookAndFeel. */
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** The 16 x 16 icon of a kind (any unknown kind draws the cabinet) with its top-left corner at (x0, y0). */
    static juce::Path iconPath (int kind, float x0, float y0);

    const int iconKind;
    /** Text right of the icon; empty for none. */
    juce::String caption;
    const bool bareIcon;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
