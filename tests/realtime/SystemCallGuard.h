#pragma once

#include <functional>

/** What became of work run under runWithoutSystemCalls. */
enum class GuardResult
{
    clean,      ///< the work finished without a system call
    systemCall, ///< the work made a system call
    crashed,    ///< the child ended in any other way
    unavailable ///< the kernel refused the filter
};

/** Runs work in a forked child in which every system call but exiting kills the child (a seccomp filter).
    Everything the child needs must exist before the call; the child inherits it. Linux only. */
GuardResult runWithoutSystemCalls (const std::function<void()>& work);
