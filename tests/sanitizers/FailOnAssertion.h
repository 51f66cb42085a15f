#pragma once

// Included first in every source of the sanitizer build: a failed JUCE assertion prints where it failed and ends
// the process, so that the test it happened in fails.
#ifdef __cplusplus
#include <cstdio>
#include <cstdlib>

namespace dravok_sanitizers
{
[[noreturn]] static inline void assertionFailed (const char* file, int line) noexcept
{
    std::fprintf (stderr, "JUCE assertion failed at %s:%d\n", file, line);
    std::abort();
}
} // namespace dravok_sanitizers

#define JUCE_LOG_CURRENT_ASSERTION dravok_sanitizers::assertionFailed (__FILE__, __LINE__);
#endif
