#include "platform/QuitSignals.h"

#include <juce_events/juce_events.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace QuitSignals
{
namespace
{
// The handler's only work: one byte into this pipe, which the message loop watches. Set before any handler runs.
int pipeEnds[2] = { -1, -1 };

void handleSignal (int)
{
    // Only async-signal-safe calls here; a full pipe already holds a pending request.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write (pipeEnds[1], &byte, 1);
    errno = savedErrno;
}

void requestQuit (int fd)
{
    char bytes[64];
    while (::read (fd, bytes, sizeof (bytes)) > 0)
    {
    }

    // The standalone application saves the processor state there, closes any open menu and quits; its shutdown
    // saves the window position and the device set-up.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
} // namespace

void install()
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (pipeEnds[0] >= 0 || ::pipe2 (pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0)
        return;

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], requestQuit);

    // Replaces JUCE's own SIGINT handler too, which quits without the application's saving.
    struct sigaction action = {};
    action.sa_handler = handleSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
        ::sigaction (signal, &action, nullptr);
}
} // namespace QuitSignals
