#include "platform/ShellOpen.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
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

// The report pipe closes when the opener's program is loaded, within a millisecond or two; only a machine that
// stalls takes longer, and then the start is not known to have failed.
constexpr int startPatienceMs = 100;

/** Everything the opener's process needs, built before forking: between fork and exec only async-signal-safe
    calls may run, so nothing there allocates, locks or reads the environment. */
struct Launch
{
    explicit Launch (const juce::String& target)
        : argument (target.toStdString())
    {
        // The places execvp would try, in its order: each PATH entry, an empty one meaning the current folder.
        const char* path = std::getenv ("PATH");
        const std::string list = path != nullptr ? path : "/bin:/usr/bin";
        for (size_t start = 0;;)
        {
            const auto end = list.find (':', start);
            const auto folder = list.substr (start, end == std::string::npos ? std::string::npos : end - start);
            candidates.push_back ((folder.empty() ? std::string (".") : folder) + "/" + program);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        argv = { program.data(), argument.data(), nullptr };
        sigemptyset (&noSignals);
        sigfillset (&allSignals);
        byDefault.sa_handler = SIG_DFL;
        sigemptyset (&byDefault.sa_mask);
    }

    std::string program = "xdg-open", argument;
    std::vector<std::string> candidates;
    std::vector<char*> argv;
    char** envp = environ;
    sigset_t noSignals, allSignals;
    struct sigaction byDefault = {};
};

/** The opener's process: no standard streams or other descriptors of the host, its default signal handling and
    its own group, then the opener. Writes the reason to report when no candidate could be run. */
[[noreturn]] void execOpener (const Launch& launch, int report)
{
    for (int s = 1; s < NSIG; ++s)
        sigaction (s, &launch.byDefault, nullptr);
    setpgid (0, 0);

    const int null = open ("/dev/null", O_RDWR);
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        dup2 (null, fd);
    if (null > STDERR_FILENO)
        close (null);
    // Marked rather than closed: report must stay open until the exec closes it.
    if (close_range (STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC) != 0)
        for (int fd = STDERR_FILENO + 1; fd < 65536; ++fd)
            fcntl (fd, F_SETFD, FD_CLOEXEC);
    sigprocmask (SIG_SETMASK, &launch.noSignals, nullptr);

    int error = ENOENT;
    for (const auto& candidate : launch.candidates)
    {
        execve (candidate.c_str(), launch.argv.data(), launch.envp);
        // As execvp: a place without the program, or one not allowed, leaves the next one to try.
        if (errno != ENOENT && errno != ENOTDIR && errno != EACCES)
        {
            error = errno;
            break;
        }
        if (errno == EACCES)
            error = EACCES;
    }
    [[maybe_unused]] const auto written = write (report, &error, sizeof error);
    _exit (127);
}

/** Hands one argument to the desktop's opener, xdg-open from PATH, as its own argument vector: no shell ever
    sees it. The opener runs as a grandchild that the system adopts and reaps: this waits only for the child in
    between, which exits at once, and for the opener's exec. True when the opener was started. */
bool runOpener (const juce::String& target)
{
    const Launch launch (target);

    int pipeEnds[2];
    if (pipe2 (pipeEnds, O_CLOEXEC) != 0)
        return false;
    const int reading = pipeEnds[0];
    int report = pipeEnds[1];
    // The child's standard streams are replaced, so the write end must lie above them.
    if (report <= STDERR_FILENO)
    {
        const int moved = fcntl (report, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        close (report);
        report = moved;
    }
    if (report < 0)
    {
        close (reading);
        return false;
    }

    // No handler of the host may run in the children; _Fork, unlike fork, runs no handlers of pthread_atfork.
    sigset_t previousMask;
    pthread_sigmask (SIG_SETMASK, &launch.allSignals, &previousMask);
    const pid_t child = _Fork();
    if (child == 0)
    {
        const pid_t opener = _Fork();
        if (opener == 0)
            execOpener (launch, report);
        if (opener < 0)
        {
            const int error = errno;
            [[maybe_unused]] const auto written = write (report, &error, sizeof error);
        }
        _exit (0);
    }
    pthread_sigmask (SIG_SETMASK, &previousMask, nullptr);
    close (report);

    if (child < 0)
    {
        close (reading);
        return false;
    }
    // A host that reaps every child itself, or ignores SIGCHLD, leaves nothing to reap here.
    while (::waitpid (child, nullptr, 0) < 0 && errno == EINTR)
    {
    }

    // End of file: the opener's exec closed the last write end. An error number: it never started.
    int error = 0;
    ssize_t got = 0;
    pollfd readable{ reading, POLLIN, 0 };
    int ready = 0;
    while ((ready = poll (&readable, 1, startPatienceMs)) < 0 && errno == EINTR)
    {
    }
    if (ready > 0)
        while ((got = read (reading, &error, sizeof error)) < 0 && errno == EINTR)
        {
        }
    close (reading);
    return got != (ssize_t) sizeof error;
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
