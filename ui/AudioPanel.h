#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The standalone program's audio-settings overlay. Stand-in: the view never opens it yet. */
class AudioPanel : public juce::Component
{
public:
    AudioPanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPanel)
};
