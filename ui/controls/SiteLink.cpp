#include "ui/controls/SiteLink.h"

#include "platform/ShellOpen.h"
#include "ui/settings/WebAddresses.h"

void SiteLink::mouseUp (const juce::MouseEvent& event)
{
    // A drag that leaves the logo opens nothing.
    const auto p = event.position;
    if (p.x >= 0.0f && p.x < (float) getWidth() && p.y >= 0.0f && p.y < (float) getHeight())
        ShellOpen::openWebAddress (WebAddresses::makerSite);
}
