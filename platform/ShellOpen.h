#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Hands files and web addresses to the desktop's default programs through its opener (xdg-open), never through
    a shell and never running the file itself. A call returns once the opener has started, without waiting for it
    to finish, and leaves no process or thread of ours behind. */
namespace ShellOpen
{
/** Opens the file or folder with its default program; false when it does not exist or the opener is missing or
    cannot be started. How the opener fares afterwards is not waited for. */
bool openFile (const juce::File& file);

/** Opens an http or https address in the default browser; false for other addresses or an opener that is missing
    or cannot be started. How the opener fares afterwards is not waited for. */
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
