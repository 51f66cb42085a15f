#include "engine/dsp/InstructionSets.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define DRAVOK_ASKS_CPU 1
#else
#define DRAVOK_ASKS_CPU 0
#endif

namespace
{
#if DRAVOK_ASKS_CPU
// asked once at load time, so that the audio thread only reads them
const bool avxPresent = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx") != 0;
}();

const bool avx2Present = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
#else
const bool avxPresent = false;
const bool avx2Present = false;
#endif
} // namespace

bool avxAvailable() noexcept
{
    return avxPresent;
}

bool avx2Available() noexcept
{
    return avx2Present;
}
