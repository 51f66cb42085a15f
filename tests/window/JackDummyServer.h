#pragma once

#include <string>
#include <sys/types.h>

/** A JACK server of its own with the dummy back end (no sound card), for the life of a test. It runs under a
    name of this process's, which JACK clients of the process then use, so parallel tests never share one. */
class JackDummyServer
{
public:
    /** Starts jackd; isReady says whether it came up. */
    JackDummyServer();
    /** Stops the server and waits for it. */
    ~JackDummyServer();

    /** Waits up to the given time until the server offers its "system" device; false when it does not. */
    bool waitUntilReady (int timeoutMilliseconds);

    JackDummyServer (const JackDummyServer&) = delete;
    JackDummyServer& operator= (const JackDummyServer&) = delete;

private:
    std::string name;
    pid_t pid = -1;
};
