/*
 * Defines the heap and pthread entry points for the whole executable, so that calls from the code
 * under test land here, bump a thread-local counter and go on to the real function. Heap calls
 * reach glibc through its __libc_ names, lock calls through a pointer found with dlsym. Counting
 * is on only between the constructor and the destructor of a CallCounter on the same thread; other
 * threads pass through uncounted. The operators new and delete are built on the same wrappers, so
 * each request is counted once.
 */
#include "tests/realtime/CallCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

// glibc's own allocator, under the names it exports for wrappers like these.
extern "C"
{
    // The wrappers must call these and not malloc or free, which would lead back into the wrappers
    // and recurse without end.
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
struct ThreadCounts
{
    // False outside a CallCounter's life, so test set-up and the test framework's own work leave
    // the totals alone.
    bool active;
    long allocations, frees, locks;
};

// constant-initialised, so that touching it never allocates
thread_local ThreadCounts counts{ false, 0, 0, 0 };

void noteAllocation() noexcept
{
    if (counts.active)
        ++counts.allocations;
}

void noteFree() noexcept
{
    if (counts.active)
        ++counts.frees;
}

void noteLock() noexcept
{
    if (counts.active)
        ++counts.locks;
}

/** The next definition of a function after this executable's, looked up once into a constant-initialised
    cache: a lazily constructed static would need a guard, and the guard can itself take a lock. */
template <typename Function>
Function next (std::atomic<Function>& cache, const char* name) noexcept
{
    // Two threads may both find null here and both look the name up. They store the same pointer,
    // so the race needs no lock, which would itself come back through these wrappers.
    auto function = cache.load (std::memory_order_acquire);
    if (function == nullptr)
    {
        function = reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
        cache.store (function, std::memory_order_release);
    }
    return function;
}

void* alignedAllocation (size_t alignment, size_t size) noexcept
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

// Counts through the malloc wrapper, so it must not call noteAllocation itself or one new would
// count twice. A size of 0 becomes 1 because new must return a distinct non-null pointer, while
// malloc (0) may return null, which would look like a failure here.
void* newOrThrow (size_t size)
{
    if (auto* p = malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Bypasses malloc, which takes no alignment; the count comes from alignedAllocation instead.
void* newAlignedOrThrow (size_t size, std::align_val_t alignment)
{
    if (auto* p = alignedAllocation ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

CallCounter::CallCounter() noexcept
{
    // Zeroes the thread's totals as well as switching counting on. A second counter on the same
    // thread would therefore wipe the first one's totals, and its destructor would stop the
    // counting for both.
    counts = { true, 0, 0, 0 };
}

CallCounter::~CallCounter()
{
    counts.active = false;
}

// Reads the totals of the calling thread, not of this object, so ask on the thread that built the
// counter.
long CallCounter::allocations() const noexcept
{
    return counts.allocations;
}

long CallCounter::frees() const noexcept
{
    return counts.frees;
}

long CallCounter::locks() const noexcept
{
    return counts.locks;
}

// the C heap
extern "C"
{
    void* malloc (size_t size)
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    // Counts one allocation and no free, even when the block moves or p is null: malloc, realloc,
    // free give 2 allocations and 1 free.
    void* realloc (void* p, size_t size)
    {
        noteAllocation();
        return __libc_realloc (p, size);
    }

    void free (void* p)
    {
        // Freeing null returns no block, so it is not counted; deleting null ends here too.
        if (p != nullptr)
            noteFree();
        __libc_free (p);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        return alignedAllocation (alignment, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        return alignedAllocation (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        *result = alignedAllocation (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

// every form of operator new and delete
void* operator new (size_t size)
{
    return newOrThrow (size);
}
void* operator new[] (size_t size)
{
    return newOrThrow (size);
}
// The nothrow forms hand a null from malloc straight to the caller instead of throwing.
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    return malloc (size == 0 ? 1 : size);
}
void* operator new (size_t size, std::align_val_t alignment)
{
    return newAlignedOrThrow (size, alignment);
}
void* operator new[] (size_t size, std::align_val_t alignment)
{
    return newAlignedOrThrow (size, alignment);
}
void* operator new (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return alignedAllocation ((size_t) alignment, size == 0 ? 1 : size);
}
void* operator new[] (size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return alignedAllocation ((size_t) alignment, size == 0 ? 1 : size);
}

// Every form of delete ends in the free wrapper and is counted there. The size and alignment
// arguments can be ignored, since glibc frees blocks from __libc_memalign and __libc_malloc alike.
void operator delete (void* p) noexcept
{
    free (p);
}
void operator delete[] (void* p) noexcept
{
    free (p);
}
void operator delete (void* p, size_t) noexcept
{
    free (p);
}
void operator delete[] (void* p, size_t) noexcept
{
    free (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    free (p);
}
void operator delete (void* p, std::align_val_t) noexcept
{
    free (p);
}
void operator delete[] (void* p, std::align_val_t) noexcept
{
    free (p);
}
void operator delete (void* p, size_t, std::align_val_t) noexcept
{
    free (p);
}
void operator delete[] (void* p, size_t, std::align_val_t) noexcept
{
    free (p);
}
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    free (p);
}
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    free (p);
}

// locks and waits
#define DRAVOK_COUNTED_LOCK(name, Params, args)                                                                        \
    extern "C" int name Params                                                                                         \
    {                                                                                                                  \
        noteLock();                                                                                                    \
        using Function = int (*) Params;                                                                               \
        static std::atomic<Function> cache{ nullptr };                                                                 \
        return next (cache, #name) args;                                                                               \
    }

// Each line defines one function with its own cache, so the lookup by name happens at its first
// call. The count goes up before the call is passed on, so a trylock that fails counts like one
// that succeeds.
DRAVOK_COUNTED_LOCK (pthread_mutex_lock, (pthread_mutex_t * m), (m))
DRAVOK_COUNTED_LOCK (pthread_mutex_trylock, (pthread_mutex_t * m), (m))
DRAVOK_COUNTED_LOCK (pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t))
DRAVOK_COUNTED_LOCK (pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
DRAVOK_COUNTED_LOCK (pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
DRAVOK_COUNTED_LOCK (pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))
DRAVOK_COUNTED_LOCK (pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))
DRAVOK_COUNTED_LOCK (pthread_spin_lock, (pthread_spinlock_t * l), (l))
DRAVOK_COUNTED_LOCK (pthread_spin_trylock, (pthread_spinlock_t * l), (l))
DRAVOK_COUNTED_LOCK (pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
DRAVOK_COUNTED_LOCK (pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t),
                     (c, m, t))
