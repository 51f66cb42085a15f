#pragma once

#include <juce_core/juce_core.h>

/** The maker's web addresses that the window opens: the site's root page from the logo, the manual page when
    no manual file is installed. */
namespace WebAddresses
{
inline const juce::URL makerSite{ "https://quenmire.com/" };
inline const juce::URL manualPage{ "https://quenmire.com/manual" };
} // namespace WebAddresses
