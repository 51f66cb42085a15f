#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Hands files and web addresses to the desktop's default programs. */
namespace ShellOpen
{
/** Opens the file with its default program; false when that could not be started. */
bool openFile (const juce::File& file);

/** Opens the web address in the default browser; false when that could not be started. */
bool openWebAddress (const juce::URL& address);

/** While it lives, both calls go to these handlers instead of the desktop; for tests. */
class ScopedHandlers
{
public:
    using FileHandler = std::function<bool (const juce::File&)>;
    using AddressHandler = std::function<bool (const juce::URL&)>;

    /** Installs both handlers; the previous ones come back when this is destroyed. */
    ScopedHandlers (FileHandler onFile, AddressHandler onAddress);
    ~ScopedHandlers();

private:
    FileHandler previousFile;
    AddressHandler previousAddress;

    JUCE_DECLARE_NON_COPYABLE (ScopedHandlers)
};
} // namespace ShellOpen
