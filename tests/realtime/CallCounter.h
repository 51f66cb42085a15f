#pragma once

/** Counts the heap and lock calls the calling thread makes while a CallCounter lives. The executable that
    links CallCounter.cpp replaces malloc, calloc, realloc, free, the aligned allocators, every form of
    operator new and delete, and the pthread mutex, read-write lock, spin lock and condition wait entry points
    with wrappers that count and pass the call on. Counters do not nest. */
class CallCounter
{
public:
    CallCounter() noexcept;
    ~CallCounter();

    /** Heap blocks obtained (malloc, calloc, realloc, aligned allocations, operator new). */
    long allocations() const noexcept;
    /** Heap blocks returned (free, operator delete). */
    long frees() const noexcept;
    /** Locks taken or tried and condition waits. */
    long locks() const noexcept;

    CallCounter (const CallCounter&) = delete;
    CallCounter& operator= (const CallCounter&) = delete;
};
