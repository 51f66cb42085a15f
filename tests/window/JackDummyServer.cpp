/*
 * Runs a jackd with the dummy driver as a child process, so JACK clients in this process need no
 * sound card. The constructor puts a server name built from the process id into the environment,
 * then spawns jackd under it without waiting. waitUntilReady polls until the server's ports show
 * up, and the destructor ends the child. They share pid, which after construction is positive
 * while there is a child to signal and reap, and -1 otherwise.
 */
#include "tests/window/JackDummyServer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

JackDummyServer::JackDummyServer()
    : name ("dravok-test-" + std::to_string (getpid()))
{
    // Clients of this process (the framework's JACK device type) connect to this server only.
    ::setenv ("JACK_DEFAULT_SERVER", name.c_str(), 1);
    ::setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::string serverName = name;
    char* argv[] = { const_cast<char*> ("jackd"),
                     const_cast<char*> ("--name"),
                     serverName.data(),
                     const_cast<char*> ("--no-realtime"),
                     const_cast<char*> ("-d"),
                     const_cast<char*> ("dummy"),
                     const_cast<char*> ("-r"),
                     const_cast<char*> ("48000"),
                     const_cast<char*> ("-p"),
                     const_cast<char*> ("256"),
                     nullptr };
    // Success here does not prove that the server runs: jackd can still exit later, which
    // waitUntilReady notices.
    if (posix_spawnp (&pid, "jackd", &actions, nullptr, argv, environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy (&actions);
}

JackDummyServer::~JackDummyServer()
{
    if (pid > 0)
    {
        ::kill (pid, SIGTERM);
        int status = 0;
        ::waitpid (pid, &status, 0);
    }
    ::unsetenv ("JACK_DEFAULT_SERVER");
}

bool JackDummyServer::waitUntilReady (int timeoutMilliseconds)
{
    if (pid <= 0)
        return false;

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
        if (jack == nullptr)
            return false;
        jack->scanForDevices();
        if (jack->getDeviceNames (false).contains ("system"))
            return true;

        int status = 0;
        // With WNOHANG this returns 0 while jackd runs, so polling goes on. A match has reaped the
        // child and freed its id for reuse; -1 then keeps the destructor from signalling an
        // unrelated process.
        if (::waitpid (pid, &status, WNOHANG) == pid)
        {
            pid = -1; // it ended: jackd is missing or refused to start
            return false;
        }
        juce::Thread::sleep (100);
    }
    return false;
}
