#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The invisible clickable area over the maker's logo on the faceplate; a release over it opens the maker's site. */
class SiteLink : public juce::Component
{
public:
    SiteLink() = default;

    /** Opens the maker's web site in the default browser when the mouse is released inside the area. */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SiteLink)
};
