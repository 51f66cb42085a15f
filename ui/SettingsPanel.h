#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The settings overlay over the whole view. Stand-in: the view never opens it yet. */
class SettingsPanel : public juce::Component
{
public:
    SettingsPanel() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
