#include "platform/ShellOpen.h"

namespace ShellOpen
{
namespace
{
struct Handlers
{
    ScopedHandlers::FileHandler file;
    ScopedHandlers::AddressHandler address;
};

Handlers& getHandlers()
{
    static Handlers instance;
    return instance;
}
} // namespace

bool openFile (const juce::File& file)
{
    if (getHandlers().file)
        return getHandlers().file (file);
    return file.startAsProcess();
}

bool openWebAddress (const juce::URL& address)
{
    if (getHandlers().address)
        return getHandlers().address (address);
    return address.launchInDefaultBrowser();
}

ScopedHandlers::ScopedHandlers (FileHandler onFile, AddressHandler onAddress)
    : previousFile (std::move (getHandlers().file))
    , previousAddress (std::move (getHandlers().address))
{
    getHandlers() = { std::move (onFile), std::move (onAddress) };
}

ScopedHandlers::~ScopedHandlers()
{
    getHandlers() = { std::move (previousFile), std::move (previousAddress) };
}
} // namespace ShellOpen
