/*
 * Forks a child, confines it with a seccomp filter that admits only exit_group, runs the work
 * there and reads the outcome from the child's wait status. Exit code 0 means clean, filterRefused
 * means no filter could be installed, and death by SIGSYS means the filter struck.
 */
#include "tests/realtime/SystemCallGuard.h"

#include <cerrno>
#include <cstddef>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef SECCOMP_RET_KILL_PROCESS
#define SECCOMP_RET_KILL_PROCESS SECCOMP_RET_KILL
#endif

namespace
{
constexpr int filterRefused = 3;

bool installFilter() noexcept
{
#if !defined(__x86_64__)
    return false;
#else
    // Checks the architecture first, since call numbers differ between architectures. A jump's
    // last two numbers are the instructions to skip on a match and on a mismatch: exit_group skips
    // 0 and reaches ALLOW, any other call skips 1 and reaches KILL.
    static sock_filter instructions[] = {
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, arch)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
        BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_exit_group, 0, 1),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    sock_fprog program{ (unsigned short) (sizeof (instructions) / sizeof (instructions[0])), instructions };

    // Without privileges the kernel accepts a filter only after no_new_privs is set, so the order
    // matters.
    return prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#endif
}
} // namespace

GuardResult runWithoutSystemCalls (const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child < 0)
        return GuardResult::unavailable;

    if (child == 0)
    {
        if (!installFilter())
            syscall (SYS_exit_group, filterRefused);
        work();
        // Exits by the raw call, because exit() would run handlers and flush streams, and their
        // system calls would kill the child.
        syscall (SYS_exit_group, 0);
    }

    int status = 0;
    while (waitpid (child, &status, 0) < 0)
        if (errno != EINTR)
            return GuardResult::crashed;

    if (WIFEXITED (status))
        return WEXITSTATUS (status) == 0               ? GuardResult::clean
               : WEXITSTATUS (status) == filterRefused ? GuardResult::unavailable
                                                       : GuardResult::crashed;

    return WIFSIGNALED (status) && WTERMSIG (status) == SIGSYS ? GuardResult::systemCall : GuardResult::crashed;
}
