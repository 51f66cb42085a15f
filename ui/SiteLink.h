#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The invisible clickable area over the maker's logo on the faceplate. Stand-in: it opens nothing yet. */
class SiteLink : public juce::Component
{
public:
    SiteLink() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SiteLink)
};
