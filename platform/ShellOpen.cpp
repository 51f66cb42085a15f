#include "platform/ShellOpen.h"

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// Long enough for any desktop's opener to hand the target over; an opener still at work by then is taken to
// have succeeded (some wait for the program they started).
constexpr auto openerPatience = std::chrono::seconds (2);

/** Hands one argument to the desktop's opener, xdg-open from PATH, as its own argument vector: no shell ever
    sees it. True when the opener succeeded or is still at work. */
bool runOpener (const juce::String& target)
{
    std::string program = "xdg-open", argument = target.toStdString();
    char* argv[] = { program.data(), argument.data(), nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init (&actions);
    posix_spawnattr_init (&attributes);

    // No standard streams or other descriptors of the host, its default signal handling and its own group.
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);
    sigset_t noSignals, allSignals;
    sigemptyset (&noSignals);
    sigfillset (&allSignals);
    sigdelset (&allSignals, SIGKILL);
    sigdelset (&allSignals, SIGSTOP);
    posix_spawnattr_setsigmask (&attributes, &noSignals);
    posix_spawnattr_setsigdefault (&attributes, &allSignals);
    posix_spawnattr_setpgroup (&attributes, 0);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    const auto spawned = posix_spawnp (&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);

    // A missing opener fails here.
    if (spawned != 0)
        return false;

    const auto deadline = std::chrono::steady_clock::now() + openerPatience;
    for (;;)
    {
        int status = 0;
        const auto result = ::waitpid (pid, &status, WNOHANG);
        if (result == pid)
            return WIFEXITED (status) && WEXITSTATUS (status) == 0;
        if (result < 0 && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}
} // namespace

bool openFile (const juce::File& file)
{
    if (getHandlers().file)
        return getHandlers().file (file);

    // Always an absolute path, so the opener never takes it for an option; the file itself is never run.
    return file.exists() && runOpener (file.getFullPathName());
}

bool openWebAddress (const juce::URL& address)
{
    if (getHandlers().address)
        return getHandlers().address (address);

    const auto text = address.toString (true);
    const bool web = text.startsWithIgnoreCase ("https://") || text.startsWithIgnoreCase ("http://");
    return web && runOpener (text);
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
