#include "platform/ShellOpen.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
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

/** True when PATH holds an executable file named xdg-open, the one the opener's exec will find. */
bool openerIsOnPath()
{
    const char* path = std::getenv ("PATH");
    const std::string list = path != nullptr ? path : "/bin:/usr/bin";
    for (size_t start = 0;;)
    {
        const auto end = list.find (':', start);
        const auto folder = list.substr (start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry means the current folder, as for execvp.
        const auto candidate = (folder.empty() ? std::string (".") : folder) + "/xdg-open";
        struct stat info = {};
        if (::stat (candidate.c_str(), &info) == 0 && S_ISREG (info.st_mode) && ::access (candidate.c_str(), X_OK) == 0)
            return true;
        if (end == std::string::npos)
            return false;
        start = end + 1;
    }
}

/** Hands one argument to the desktop's opener, xdg-open from PATH, as its own argument vector: no shell ever
    sees it. setsid forks the opener into a session of its own and exits at once, so the system adopts and reaps
    the opener and this waits only for setsid. posix_spawn borrows the caller's memory until its exec, where a
    fork would copy the page tables of a host of many gigabytes. True when the opener was started. */
bool runOpener (const juce::String& target)
{
    if (!openerIsOnPath())
        return false;

    std::string setsid = "setsid", fork = "-f", program = "xdg-open", argument = target.toStdString();
    char* argv[] = { setsid.data(), fork.data(), program.data(), argument.data(), nullptr };

    // No standard streams or other descriptors of the host, and its default signal handling.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2 (&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addclosefrom_np (&actions, STDERR_FILENO + 1);

    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t all, none;
    sigfillset (&all);
    sigdelset (&all, SIGKILL);
    sigdelset (&all, SIGSTOP);
    sigemptyset (&none);
    posix_spawnattr_setsigdefault (&attributes, &all);
    posix_spawnattr_setsigmask (&attributes, &none);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t child = 0;
    const int failed = posix_spawn (&child, "/usr/bin/setsid", &actions, &attributes, argv, environ);
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    if (failed != 0)
        return false;

    // setsid exits once it has forked; a host that reaps every child itself leaves nothing to reap here.
    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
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
